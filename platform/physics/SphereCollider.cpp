/*
 * Copies the collider's current fields into a shape description, with no scaling done here.
 */
#include "platform/physics/SphereCollider.h"

namespace engine {

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center;
    s.radius = radius;
    s.isTrigger = isTrigger;
    return s;
}

} // namespace engine
