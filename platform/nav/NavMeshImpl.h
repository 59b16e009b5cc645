#pragma once
// Inside of the navigation layer: the Detour objects behind NavMesh.
// Included only by the .cpp files of platform/nav.

#include "platform/nav/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace engine {

struct NavMesh::Impl {
    struct MeshDeleter {
        void operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
    };
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    dtQueryFilter filter;
    NavMeshTriangulation triangulation;

    static constexpr int maxPathPolys = 1024;
    static constexpr int maxCorners = 256;

    // The polygon under (or nearest to) a point, searching `extents` around it.
    dtPolyRef nearestPoly(const Vec3& point, const Vec3& extents, Vec3& onMesh) const;
};

inline Vec3 fromDt(const float* p) { return {p[0], p[1], p[2]}; }

} // namespace engine
