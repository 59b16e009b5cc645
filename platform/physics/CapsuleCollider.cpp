/*
 * Copies the capsule's settings unchanged into a plain description; a height below two radii is
 * not corrected here.
 */
#include "platform/physics/CapsuleCollider.h"

namespace engine {

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = direction;
    s.isTrigger = isTrigger;
    return s;
}

} // namespace engine
