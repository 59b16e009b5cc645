/*
 * Lists a light with the RenderWorld while enabled; disabling tolerates a world that is absent.
 */
#include "platform/render/Light.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

namespace engine {

void Light::onEnable() { engine().system<RenderWorld>().add(*this); }

void Light::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

} // namespace engine
