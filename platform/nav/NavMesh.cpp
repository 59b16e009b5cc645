/*
 * Bakes world-space triangles into a Detour mesh and answers position and path queries on it.
 * Collider triangles, or triangles passed in by the caller, run through bakeTriangles: a Recast
 * voxel field, regions, contours and polygons, then Detour data with a query object and a
 * triangulation beside it. Mesh, query and triangulation live in impl_ and are cleared before each
 * bake, so a failed bake leaves nothing to query. Position, path and triangulation requests call
 * ensureBaked first. version_ rises with each bake so that agents can drop paths made on an older
 * mesh, and onPoll ticks the agents registered here.
 */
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
// Fallback box for an end point with no polygon in the near one. These are half sizes, so it
// reaches 20 m each way, and a path whose end came from it is reported as partial.
const Vec3 wideExtents{20, 20, 20};

// Owns the Recast intermediates of one bake, so an early return frees what was built so far.
// Members may still be null then, which the rcFree functions accept. Pass it by reference only: a
// copy would free the same pointers twice.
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

// The inside of a solid collider. Recast only sees surfaces, so the floor
// inside a closed box (or under a pillar) would look walkable without this.
namespace nav_detail {

// Built by of() from one collider and asked by markSolids through contains(). Boxes are tested in
// local space, where they are axis-aligned whatever the object's rotation; spheres and capsules as
// a world-space segment with a radius. lo and hi only narrow down the cells to visit.
struct SolidVolume {
    ColliderShape::Kind kind = ColliderShape::Kind::Box;
    Mat4 worldToLocal{1};    // box: into its object's space
    Vec3 centre{0}, half{0}; // box, in its object's space
    Vec3 a{0}, b{0};         // sphere (a == b) and capsule axis, world
    float radius = 0;
    Vec3 lo{0}, hi{0}; // world bounds

    bool contains(const Vec3& p) const {
        if (kind == ColliderShape::Kind::Box) {
            // The comparison below is strict, so a point exactly on a face counts as outside.
            const Vec3 d = glm::abs(Vec3(worldToLocal * Vec4(p, 1)) - centre);
            return d.x < half.x && d.y < half.y && d.z < half.z;
        }
        // Distance to the nearest point of the segment a-b, with t clamped to its ends. A sphere
        // has a == b, so len2 is 0 and t stays 0 instead of dividing by zero.
        const Vec3 ab = b - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + ab * t)) < radius;
    }

    static std::optional<SolidVolume> of(const Collider& c, const Vec3& lo, const Vec3& hi) {
        const ColliderShape s = c.shape();
        if (s.kind == ColliderShape::Kind::Mesh) return std::nullopt; // open ground, not a volume
        const Transform& t = c.transform();
        const Vec3 scale = glm::abs(t.lossyScale());
        SolidVolume v;
        v.kind = s.kind;
        v.lo = lo;
        v.hi = hi;
        if (s.kind == ColliderShape::Kind::Box) {
            v.worldToLocal = t.worldToLocalMatrix();
            v.centre = s.center;
            v.half = glm::abs(s.size) * 0.5f;
            return v;
        }
        // The round shapes keep one radius, so under uneven scale the largest axis sets it: scale
        // (1, 3, 1) with radius 0.5 gives 1.5.
        const float grow = std::max({scale.x, scale.y, scale.z});
        v.radius = std::abs(s.radius) * grow;
        v.a = v.b = t.transformPoint(s.center);
        if (s.kind == ColliderShape::Kind::Capsule) {
            Vec3 axisDir{0};
            axisDir[std::clamp(s.direction, 0, 2)] = 1;
            // Height includes both round caps, so they are taken off the axis: height 2 and radius
            // 0.5 leave a half line of 0.5. A capsule no taller than its two caps gets 0 and acts
            // as a sphere. The value is local; transformPoint applies the scale to it.
            const float halfLine = std::max(0.0f, std::abs(s.height) * 0.5f - std::abs(s.radius));
            v.a = t.transformPoint(s.center - axisDir * halfLine);
            v.b = t.transformPoint(s.center + axisDir * halfLine);
        }
        return v;
    }
};

} // namespace nav_detail

using nav_detail::SolidVolume;

namespace {

// A span whose space just above its floor lies inside a solid is no floor.
void markSolids(rcCompactHeightfield& chf, const std::vector<SolidVolume>& solids) {
    // The probe sits one cell plus 5 cm over the span's floor, 0.25 m at a cell height of 0.2.
    // That lifts it clear of a box's top face, which stays walkable, while a floor deep inside the
    // box still probes inside.
    const float above = chf.ch + 0.05f;
    for (const auto& solid : solids) {
        // The columns under the solid's bounds, clamped to the grid because a solid at the far
        // edge can give an index equal to the width. With bmin 0 and cells of 0.3, a lo.x of 3.1
        // gives column 10.
        const int x0 = std::max(0, int(std::floor((solid.lo.x - chf.bmin[0]) / chf.cs)));
        const int x1 = std::min(chf.width - 1, int(std::floor((solid.hi.x - chf.bmin[0]) / chf.cs)));
        const int z0 = std::max(0, int(std::floor((solid.lo.z - chf.bmin[2]) / chf.cs)));
        const int z1 = std::min(chf.height - 1, int(std::floor((solid.hi.z - chf.bmin[2]) / chf.cs)));
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                // A column may hold several floors one above another; each is judged on its own,
                // so a floor passing over the solid survives.
                const rcCompactCell& cell = chf.cells[x + z * chf.width];
                const unsigned end = cell.index + unsigned(cell.count);
                for (unsigned i = cell.index; i < end; ++i) {
                    if (chf.areas[i] == RC_NULL_AREA) continue;
                    const Vec3 p{chf.bmin[0] + (float(x) + 0.5f) * chf.cs,
                                 chf.bmin[1] + float(chf.spans[i].y) * chf.ch + above,
                                 chf.bmin[2] + (float(z) + 0.5f) * chf.cs};
                    if (solid.contains(p)) chf.areas[i] = RC_NULL_AREA;
                }
            }
    }
}

} // namespace

// Returns 0 and leaves onMesh untouched when there is no query, when the search fails, or when the
// box holds no polygon. Detour reports that last case as success with a zero ref, hence the
// separate check.
dtPolyRef NavMesh::Impl::nearestPoly(const Vec3& point, const Vec3& extents, Vec3& onMesh) const {
    if (!query) return 0;
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, &extents.x, &filter, &ref, nearest)) || !ref) return 0;
    onMesh = fromDt(nearest);
    return ref;
}

NavMesh::NavMesh(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

// Defined here because destroying the unique_ptr needs the complete Impl.
NavMesh::~NavMesh() = default;

NavMesh::Impl& NavMesh::impl() const { return *impl_; }

bool NavMesh::isBaked() const { return impl_->mesh != nullptr; }

void NavMesh::onSceneLoaded() {
    bakeAttempted_ = true;
    bake();
}

// Const queries reach this, hence the mutable flag and the const_cast. The flag is set even if the
// bake then fails, so an empty scene is not baked again on every query.
void NavMesh::ensureBaked() const {
    if (bakeAttempted_) return;
    bakeAttempted_ = true;
    const_cast<NavMesh*>(this)->bake();
}

bool NavMesh::bake() {
    bakeAttempted_ = true;
    std::vector<Vec3> vertices;
    std::vector<unsigned> indices;
    std::vector<SolidVolume> solids;
    for (Collider* c : engine_.findObjectsOfType<Collider>()) {
        if (!c->isActiveAndEnabled() || c->isTrigger || dynamic_cast<CharacterController*>(c)) continue;
        if (c->attachedRigidbody() || !(layerBit(c->gameObject().layer()) & settings.layers)) continue;
        const std::size_t first = vertices.size();
        c->appendWorldTriangles(vertices, indices);
        // Without new vertices there are no bounds to take, and vertices[first] would read past
        // the end.
        if (vertices.size() == first) continue;
        Vec3 lo = vertices[first], hi = vertices[first];
        for (std::size_t i = first; i < vertices.size(); ++i) {
            lo = glm::min(lo, vertices[i]);
            hi = glm::max(hi, vertices[i]);
        }
        if (auto solid = SolidVolume::of(*c, lo, hi)) solids.push_back(*solid);
    }
    return bake(vertices, indices, solids);
}

bool NavMesh::bake(const std::vector<Vec3>& vertices, const std::vector<unsigned>& indices) {
    return bake(vertices, indices, {});
}

bool NavMesh::bake(const std::vector<Vec3>& vertices, const std::vector<unsigned>& indices,
                   const std::vector<SolidVolume>& solids) {
    bakeAttempted_ = true;
    std::vector<float> flat;
    flat.reserve(vertices.size() * 3);
    for (const Vec3& v : vertices) flat.insert(flat.end(), {v.x, v.y, v.z});
    std::vector<int> tris;
    tris.reserve(indices.size());
    // Drops a trailing partial triangle and those with an index out of range, since Recast reads
    // the vertices unchecked. Eight indices give at most two triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (indices[i] < vertices.size() && indices[i + 1] < vertices.size() && indices[i + 2] < vertices.size())
            tris.insert(tris.end(), {int(indices[i]), int(indices[i + 1]), int(indices[i + 2])});
    const bool ok = bakeTriangles(flat, tris, solids);
    // Raised on failure too: the old mesh is gone either way, and agents must not follow polygon
    // refs into it.
    ++version_;
    return ok;
}

namespace {

// Recast's settings from the agent's, for a level of these vertices.
rcConfig recastConfig(const NavMeshBuildSettings& s, const std::vector<float>& verts) {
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
    // Needs at least one vertex; bakeTriangles returns before this for a level without triangles.
    rcCalcBounds(verts.data(), int(verts.size() / 3), cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

// The walkable spans of the level's triangles: rasterised, filtered, eroded
// by the agent's radius, with the insides of solids taken out.
bool buildWalkableField(rcContext& ctx, const rcConfig& cfg, const std::vector<float>& verts,
                        const std::vector<int>& tris, const std::vector<SolidVolume>& solids, PolyMeshes& m) {
    const int nverts = int(verts.size() / 3), ntris = int(tris.size() / 3);
    m.solid = rcAllocHeightfield();
    if (!m.solid || !rcCreateHeightfield(&ctx, *m.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        Log::error("NavMesh: cannot create the heightfield");
        return false;
    }
    // Starts as all unwalkable; the next call marks only triangles within the slope limit. Steep
    // ones are still rasterized, so they block the way as walls do.
    std::vector<unsigned char> areas(std::size_t(ntris), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, tris.data(), ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, tris.data(), areas.data(), ntris, *m.solid,
                              cfg.walkableClimb)) {
        Log::error("NavMesh: cannot rasterize the level");
        return false;
    }
    // The order matters: the first filter makes low obstacles walkable again, and the ledge filter
    // after it must be able to take back those at a drop.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *m.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *m.solid);
    m.chf = rcAllocCompactHeightfield();
    if (!m.chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *m.solid, *m.chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *m.chf)) {
        Log::error("NavMesh: the bake failed");
        return false;
    }
    // Done after the erosion, so the cells taken out here are not widened by the agent's radius.
    markSolids(*m.chf, solids);
    return true;
}

// The walkable field cut into regions, outlined and made into polygons with
// their detail triangles.
bool buildPolygons(rcContext& ctx, const rcConfig& cfg, PolyMeshes& m) {
    m.contours = rcAllocContourSet();
    m.poly = rcAllocPolyMesh();
    m.detail = rcAllocPolyMeshDetail();
    // Each step reads what an earlier one built, so the order is fixed and the first failure skips
    // the rest.
    if (!m.contours || !m.poly || !m.detail || !rcBuildDistanceField(&ctx, *m.chf) ||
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
    // Detour's vertex indices are 16 bits wide and it refuses a mesh of this many vertices;
    // checking here gives a message that tells what to change.
    if (m.poly->nverts >= 0xffff) {
        Log::error("NavMesh: the level has too many polygons for one mesh; use a coarser cell size");
        return false;
    }
    // Detour's default filter only walks polygons with a flag set.
    for (int i = 0; i < m.poly->npolys; ++i) m.poly->flags[i] = 1;
    return true;
}

// Detour's mesh data from the polygons; null when Detour refuses them.
std::unique_ptr<dtNavMesh, NavMesh::Impl::MeshDeleter> detourMesh(const PolyMeshes& m, const rcConfig& cfg,
                                                                  const NavMeshBuildSettings& s) {
    // params only borrows the arrays in m; dtCreateNavMeshData copies them into one new block, so
    // m can be freed after the bake. The fields left at zero mean no off-mesh links and a single
    // tile.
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
        return nullptr;
    }
    std::unique_ptr<dtNavMesh, NavMesh::Impl::MeshDeleter> mesh(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh frees the block itself once init succeeds.
    if (!mesh || dtStatusFailed(mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data); // the mesh did not take it over
        Log::error("NavMesh: cannot load the mesh data");
        return nullptr;
    }
    return mesh;
}

// The mesh's detail triangles, with shared vertices merged.
NavMeshTriangulation triangulationOf(const dtNavMesh& navmesh) {
    NavMeshTriangulation tri;
    // Keyed by the exact coordinates, so vertices merge only when all three floats are equal.
    std::map<std::array<float, 3>, int> seen;
    auto vertexIndex = [&](const float* p) {
        auto [it, inserted] = seen.try_emplace({p[0], p[1], p[2]}, int(tri.vertices.size()));
        if (inserted) tri.vertices.push_back(fromDt(p));
        return it->second;
    };
    for (int t = 0; t < navmesh.getMaxTiles(); ++t) {
        const dtMeshTile* tile = navmesh.getTile(t);
        // getMaxTiles counts slots, and a slot without a header holds no tile.
        if (!tile || !tile->header) continue;
        for (int i = 0; i < tile->header->polyCount; ++i) {
            const dtPoly& poly = tile->polys[i];
            if (poly.getType() == DT_POLYTYPE_OFFMESH_CONNECTION) continue;
            const dtPolyDetail& pd = tile->detailMeshes[i];
            for (int j = 0; j < pd.triCount; ++j) {
                const unsigned char* t3 = &tile->detailTris[(pd.triBase + unsigned(j)) * 4];
                for (int k = 0; k < 3; ++k) {
                    // Numbers below vertCount are the polygon's own corners; higher ones run on
                    // into its detail vertices. In a polygon of 4 corners, 2 is its third corner
                    // and 5 is detail vertex vertBase + 1.
                    const float* p = t3[k] < poly.vertCount
                        ? &tile->verts[poly.verts[t3[k]] * 3]
                        : &tile->detailVerts[(pd.vertBase + (t3[k] - poly.vertCount)) * 3];
                    tri.indices.push_back(vertexIndex(p));
                }
            }
        }
    }
    return tri;
}

} // namespace

bool NavMesh::bakeTriangles(const std::vector<float>& verts, const std::vector<int>& tris,
                            const std::vector<SolidVolume>& solids) {
    // The query points into the mesh, so it goes first.
    impl_->query.reset();
    impl_->mesh.reset();
    impl_->triangulation = {};
    if (tris.size() < 3) {
        // Every menu scene is baked on load and has no ground: not a fault.
        Log::debug("NavMesh: nothing to bake");
        return false;
    }
    const rcConfig cfg = recastConfig(settings, verts);
    // Widened to 64 bits because the product can overflow an int. The limit equals 8000 x 8000
    // cells, a square of 2400 m at cells of 0.3 m.
    if (cfg.width <= 0 || cfg.height <= 0 || std::int64_t(cfg.width) * cfg.height > 64'000'000) {
        Log::error("NavMesh: the level is too large for the cell size");
        return false;
    }
    rcContext ctx(false);
    PolyMeshes m;
    if (!buildWalkableField(ctx, cfg, verts, tris, solids, m) || !buildPolygons(ctx, cfg, m)) return false;
    auto mesh = detourMesh(m, cfg, settings);
    if (!mesh) return false;
    std::unique_ptr<dtNavMeshQuery, Impl::QueryDeleter> query(dtAllocNavMeshQuery());
    // The query keeps a plain pointer to the mesh, which stays valid when the unique_ptr is moved
    // below. 8192 caps the nodes one search can use.
    if (!query || dtStatusFailed(query->init(mesh.get(), 8192))) {
        Log::error("NavMesh: cannot create the query");
        return false;
    }
    // Stored only now that every step has worked, so mesh and query are either both set or both
    // null, as isBaked assumes.
    impl_->triangulation = triangulationOf(*mesh);
    impl_->mesh = std::move(mesh);
    impl_->query = std::move(query);
    return true;
}

std::optional<Vec3> NavMesh::samplePosition(const Vec3& point, float maxDistance) const {
    ensureBaked();
    // Written as !(maxDistance > 0) so that NaN is refused too.
    if (!isBaked() || !(maxDistance > 0)) return std::nullopt;
    Vec3 onMesh;
    if (!impl_->nearestPoly(point, Vec3{maxDistance}, onMesh)) return std::nullopt;
    // The search covers a box whose corners lie beyond maxDistance: with 1, a hit at offset (0.9,
    // 0, 0.9) is 1.27 away and is refused.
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
    // When the end cannot be reached, the polygons lead to the closest one found. The goal becomes
    // the point of that last polygon nearest to the end, because the straight path has to finish
    // inside the corridor.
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
    // Also clears entries whose reference has gone empty.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& a) { return !a || a.get() == &agent; });
}

void NavMesh::onPoll() {
    const float dt = engine_.time().deltaTime;
    // Agents enabled by another agent's move wait for the next frame.
    const std::size_t count = agents_.size();
    // A tick can disable agents and shrink the list, so its size is checked again each round. The
    // Ref is copied because a reference into agents_ could dangle when the list changes.
    for (std::size_t i = 0; i < count && i < agents_.size(); ++i) {
        Ref<NavMeshAgent> agent = agents_[i];
        if (agent && agent->isActiveAndEnabled()) agent->tick(dt);
    }
}

} // namespace engine
