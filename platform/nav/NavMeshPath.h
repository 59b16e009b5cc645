#pragma once
// A path over the navigation mesh: its corner points from start to end and
// whether it reaches the point asked for.

#include "platform/core/Math.h"

#include <vector>

namespace engine {

enum class NavMeshPathStatus {
    Complete, // ends at the point asked for
    Partial,  // the point cannot be reached; the path ends as near to it as the mesh allows
    Invalid,  // no path: no mesh, or the start is not on it
};

struct NavMeshPath {
    NavMeshPathStatus status = NavMeshPathStatus::Invalid;
    std::vector<Vec3> corners; // the start first, the end last

    float length() const {
        float total = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) total += glm::length(corners[i] - corners[i - 1]);
        return total;
    }
};

// The whole walkable surface as triangles: three indices per triangle into
// `vertices`; neighbouring triangles share their vertices.
struct NavMeshTriangulation {
    std::vector<Vec3> vertices;
    std::vector<int> indices;
};

} // namespace engine
