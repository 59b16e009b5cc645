#include "platform/render/RenderWorld.h"

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>

namespace engine {

std::vector<Camera*> RenderWorld::camerasByDepth() const {
    std::vector<Camera*> sorted = cameras_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return sorted;
}

Camera* RenderWorld::mainCamera() const {
    for (Camera* c : cameras_)
        if (c->gameObject().compareTag("MainCamera")) return c;
    Camera* best = nullptr;
    for (Camera* c : cameras_)
        if (!best || c->depth < best->depth) best = c;
    return best;
}

void RenderWorld::onLateFrame() {
    const float dt = engine_.time().deltaTime;
    // A copy: a particle system's object may be disabled by game code later this frame.
    const auto emitters = emitters_;
    for (ParticleEmitter* e : emitters) e->simulate(dt);
}

} // namespace engine
