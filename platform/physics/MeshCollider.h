#pragma once
// A triangle-mesh collider for static level geometry. On a moving body the
// mesh is replaced by its convex hull (a concave moving mesh is not supported).

#include "platform/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    std::shared_ptr<const TriangleMesh> mesh;

    ColliderShape shape() const override;
};

} // namespace engine
