#include "platform/nav/NavMesh.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshImpl.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace engine {

namespace {

// The search box around a start or end point: agents stand on the mesh, but
// points from game code may be a little above or beside it.
const Vec3 nearExtents{2, 4, 2};
const Vec3 wideExtents{20, 20, 20};

struct PolyMeshes {
    rcHeightfield* solid = nullptr;
    rcCompactHeightfield* chf = nullptr;
    rcContourSet* contours = nullptr;
    rcPolyMesh* poly = nullptr;
    rcPolyMeshDetail* detail = nullptr;
    ~PolyMeshes() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(contours);
        rcFreePolyMesh(poly);
        rcFreePolyMeshDetail(detail);
    }
};

} // namespace

dtPolyRef NavMesh::Impl::nearestPoly(const Vec3& point, const Vec3& extents, Vec3& onMesh) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, &extents.x, &filter, &ref, nearest)) || !ref) return 0;
    onMesh = fromDt(nearest);
    return ref;
}

NavMesh::NavMesh(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

NavMesh::~NavMesh() = default;

NavMesh::Impl& NavMesh::impl() const { return *impl_; }

bool NavMesh::isBaked() const { return impl_->mesh != nullptr; }

void NavMesh::onSceneLoaded() {
    bakeAttempted_ = true;
    bake();
}

void NavMesh::ensureBaked() const {
    if (bakeAttempted_) return;
    bakeAttempted_ = true;
    const_cast<NavMesh*>(this)->bake();
}

bool NavMesh::bake() {
    bakeAttempted_ = true;
    std::vector<Vec3> vertices;
    std::vector<unsigned> indices;
    for (Collider* c : engine_.findObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (c->attachedRigidbody() || !(layerBit(c->gameObject().layer()) & settings.layers)) continue;
        c->appendWorldTriangles(vertices, indices);
    }
    return bake(vertices, indices);
}

bool NavMesh::bake(const std::vector<Vec3>& vertices, const std::vector<unsigned>& indices) {
    bakeAttempted_ = true;
    std::vector<float> flat;
    flat.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) flat.insert(flat.end(), {v.x, v.y, v.z});
    std::vector<int> tris;
    tris.reserve(indices.size());
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            tris.insert(tris.end(), {int(indices[i]), int(indices[i + 1]), int(indices[i + 2])});
    const bool ok = bakeTriangles(flat, tris);
    ++version_;
    return ok;
}

bool NavMesh::bakeTriangles(const std::vector<float>& verts, const std::vector<int>& tris) {
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->triangulation = {};
    const int nverts = int(verts.size() / 3), ntris = int(tris.size() / 3);
    if (ntris == 0) {
        Log::warning("NavMesh: nothing to bake");
        return false;
    }

    const NavMeshBuildSettings& s = settings;
    rcConfig cfg{};
    cfg.cs = std::max(s.cellSize, 0.01f);
    cfg.ch = std::max(s.cellHeight, 0.01f);
    cfg.walkableSlopeAngle = std::clamp(s.agentSlope, 0.0f, 89.0f);
    cfg.walkableHeight = int(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = int(std::floor(s.agentClimb / cfg.ch));
    cfg.walkableRadius = int(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = int(12 / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = int(std::max(0.0f, s.minRegionArea) / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = int(20 / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(verts.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width <= 0 || cfg.height <= 0 || std::int64_t(cfg.width) * cfg.height > 64'000'000) {
        Log::error("NavMesh: the level is too large for the cell size");
        return false;
    }

    rcContext ctx(false);
    PolyMeshes m;
    m.solid = rcAllocHeightfield();
    if (!m.solid || !rcCreateHeightfield(&ctx, *m.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::error("NavMesh: cannot create the heightfield");
        return false;
    }
    std::vector<unsigned char> areas(std::size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *m.solid,
                              cfg.walkableClimb)) {
        Log::error("NavMesh: cannot rasterize the level");
        return false;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *m.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *m.solid);

    m.chf = rcAllocCompactHeightfield();
    m.contours = rcAllocContourSet();
    m.poly = rcAllocPolyMesh();
    m.detail = rcAllocPolyMeshDetail();
    if (!m.chf || !m.contours || !m.poly || !m.detail ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid, *m.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *m.chf) || !rcBuildDistanceField(&ctx, *m.chf) ||
        !rcBuildRegions(&ctx, *m.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) ||
        !rcBuildContours(&ctx, *m.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *m.contours) ||
        !rcBuildPolyMesh(&ctx, *m.contours, cfg.maxVertsPerPoly, *m.poly) ||
        !rcBuildPolyMeshDetail(&ctx, *m.poly, *m.chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *m.detail)) {
        Log::error("NavMesh: the bake failed");
        return false;
    }
    if (m.poly->npolys == 0) {
        Log::warning("NavMesh: no walkable surface in the level");
        return false;
    }
    if (m.poly->nverts >= 0xffff) {
        Log::error("NavMesh: the level has too many polygons for one mesh; use a coarser cell size");
        return false;
    }
    // Detour's default filter only walks polygons with a flag set.
    for (int i = 0; i < m.poly->npolys; ++i) m.poly->flags[i] = 1;

    dtNavMeshCreateParams params{};
    params.verts = m.poly->verts;
    params.vertCount = m.poly->nverts;
    params.polys = m.poly->polys;
    params.polyAreas = m.poly->areas;
    params.polyFlags = m.poly->flags;
    params.polyCount = m.poly->npolys;
    params.nvp = m.poly->nvp;
    params.detailMeshes = m.detail->meshes;
    params.detailVerts = m.detail->verts;
    params.detailVertsCount = m.detail->nverts;
    params.detailTris = m.detail->tris;
    params.detailTriCount = m.detail->ntris;
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentClimb;
    std::copy(std::begin(m.poly->bmin), std::end(m.poly->bmin), params.bmin);
    std::copy(std::begin(m.poly->bmax), std::end(m.poly->bmax), params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::error("NavMesh: cannot build the mesh data");
        return false;
    }
    std::unique_ptr<dtNavMesh, Impl::MeshDeleter> mesh(dtAllocNavMesh());
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data); // the mesh did not take it over
        Log::error("NavMesh: cannot load the mesh data");
        return false;
    }
    std::unique_ptr<dtNavMeshQuery, Impl::QueryDeleter> query(dtAllocNavMeshQuery());
    if (!query || dtStatusFailed(query->init(mesh.get(), 8192))) {
        Log::error("NavMesh: cannot create the query");
        return false;
    }
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);

    // The triangulation, with shared vertices merged.
    auto& tri = impl_->triangulation;
    std::map<std::array<float, 3>, int> seen;
    auto vertexIndex = [&](const float* p) {
        auto [it, inserted] = seen.try_emplace({p[0], p[1], p[2]}, int(tri.vertices.size()));
        if (inserted) tri.vertices.push_back(fromDt(p));
        return it->second;
    };
    const dtNavMesh& navmesh = *impl_->mesh;
    for (int t = 0; t < navmesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = navmesh.getTile(t);
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* t3 = &tile->detailTris[(pd.triBase + unsigned(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    const float* p = t3[k] < poly.vertCount
                                         ? &tile->verts[poly.verts[t3[k]] * 3]
                                         : &tile->detailVerts[(pd.vertBase + (t3[k] - poly.vertCount)) * 3];
                    tri.indices.push_back(vertexIndex(p));
                }
            }
        }
    }
    return true;
}

std::optional<Vec3> NavMesh::samplePosition(const Vec3& point, float maxDistance) const {
    ensureBaked();
    if (!isBaked() || !(maxDistance > 0)) return std::nullopt;
    Vec3 onMesh;
    if (!impl_->nearestPoly(point, Vec3{maxDistance}, onMesh)) return std::nullopt;
    if (glm::length(onMesh - point) > maxDistance) return std::nullopt;
    return onMesh;
}

NavMeshPath NavMesh::calculatePath(const Vec3& from, const Vec3& to) const {
    ensureBaked();
    NavMeshPath path;
    if (!isBaked()) return path;
    const Impl& im = *impl_;
    Vec3 start, end;
    const dtPolyRef startRef = im.nearestPoly(from, nearExtents, start);
    if (!startRef) return path;
    bool endOffMesh = false;
    dtPolyRef endRef = im.nearestPoly(to, nearExtents, end);
    if (!endRef) {
        endRef = im.nearestPoly(to, wideExtents, end);
        endOffMesh = true;
        if (!endRef) return path;
    }
    dtPolyRef polys[Impl::maxPathPolys];
    int count = 0;
    const dtStatus status =
        im.query->findPath(startRef, endRef, &start.x, &end.x, &im.filter, polys, &count, Impl::maxPathPolys);
    if (dtStatusFailed(status) || count == 0) return path;
    const bool partial = endOffMesh || dtStatusDetail(status, DT_PARTIAL_RESULT) || polys[count - 1] != endRef;
    Vec3 goal = end;
    if (polys[count - 1] != endRef) im.query->closestPointOnPoly(polys[count - 1], &end.x, &goal.x, nullptr);

    float corners[Impl::maxCorners * 3];
    int cornerCount = 0;
    im.query->findStraightPath(&start.x, &goal.x, polys, count, corners, nullptr, nullptr, &cornerCount,
                               Impl::maxCorners);
    for (int i = 0; i < cornerCount; ++i) path.corners.push_back(fromDt(&corners[i * 3]));
    if (path.corners.empty()) path.corners = {start, goal};
    path.status = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
    return path;
}

const NavMeshTriangulation& NavMesh::triangulation() const {
    ensureBaked();
    return impl_->triangulation;
}

void NavMesh::agentEnabled(NavMeshAgent& agent) { agents_.emplace_back(&agent); }

void NavMesh::agentDisabled(NavMeshAgent& agent) {
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; });
}

void NavMesh::onPoll() {
    const float dt = engine_.time().deltaTime;
    // Agents enabled by another agent's move wait for the next frame.
    const std::size_t count = agents_.size();
    for (std::size_t i = 0; i < count && i < agents_.size(); ++i) {
        Ref<NavMeshAgent> agent = agents_[i];
        if (agent && agent->isActiveAndEnabled()) agent->tick(dt);
    }
}

} // namespace engine
