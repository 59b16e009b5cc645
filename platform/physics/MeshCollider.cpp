/*
 * Describes the collider by sharing its mesh pointer, which may be null, without copying
 * triangles.
 */
#include "platform/physics/MeshCollider.h"

namespace engine {

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Mesh;
    s.center = center;
    s.mesh = mesh;
    s.isTrigger = isTrigger;
    return s;
}

} // namespace engine
