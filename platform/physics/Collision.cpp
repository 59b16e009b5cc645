/*
 * Looks up the other object's transform, or null without an object.
 */
#include "platform/physics/Collision.h"

#include "platform/core/GameObject.h"

namespace engine {

Transform* Collision::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

} // namespace engine
