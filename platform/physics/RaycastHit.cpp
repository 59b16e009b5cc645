/*
 * Leads from a ray's hit to its transform, null without an object.
 */
#include "platform/physics/RaycastHit.h"

#include "platform/core/GameObject.h"

namespace engine {

Transform* RaycastHit::transform() const { return gameObject ? &gameObject->transform() : nullptr; }

} // namespace engine
