#pragma once
// The plain description of a collider's shape in its object's space, from
// which the physics world builds the real one. Comparing two descriptions
// tells whether a collider was reshaped since it was built.

#include "platform/core/Math.h"

#include <memory>
#include <vector>

namespace engine {

// Triangles for a mesh collider, shared between colliders that use the same mesh.
struct TriangleMesh {
    std::vector<Vec3> vertices;
    std::vector<unsigned> indices; // three per triangle
};

struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vec3 center{0};
    Vec3 size{1};        // box: full extents
    float radius = 0.5f; // sphere, capsule
    float height = 2;    // capsule: end to end, caps included
    int direction = 1;   // capsule: 0 X, 1 Y, 2 Z
    std::shared_ptr<const TriangleMesh> mesh;
    bool isTrigger = false;

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

} // namespace engine
