/*
 * Copies the box's settings into a plain description; fields of other kinds keep their defaults.
 */
#include "platform/physics/BoxCollider.h"

namespace engine {

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center;
    s.size = size;
    s.isTrigger = isTrigger;
    return s;
}

} // namespace engine
