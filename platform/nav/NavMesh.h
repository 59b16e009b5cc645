#pragma once
// The navigation mesh of the running scene, on Recast/Detour, and the driver
// of its agents. Created on first use: engine.system<NavMesh>().
//
// The mesh is baked when a scene has loaded, from every enabled, solid,
// static collider of the scene on the layers of `settings.layers` (the
// ground, and the buildings and props enemies walk around; their tops
// become islands that nothing reaches). Bodies, triggers and character
// controllers are left out: they move. Boxes, spheres and capsules count as
// solid (no floor inside them); mesh colliders as open ground. A query before
// any bake bakes once from what is in the scene at that moment; content that
// builds or opens up level geometry after the load calls bake() again.
//
// Agents move once per frame, after the components' updates.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/nav/NavMeshPath.h"
#include "platform/physics/LayerMask.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Engine;
class NavMeshAgent;

namespace nav_detail {
struct SolidVolume;
}

struct NavMeshBuildSettings {
    float agentRadius = 0.5f;   // how far the mesh keeps from walls
    float agentHeight = 2.0f;   // the head room an agent needs
    float agentClimb = 0.4f;    // the highest step it walks up
    float agentSlope = 45.0f;   // the steepest walkable slope, degrees
    float cellSize = 0.3f;      // the bake's horizontal resolution
    float cellHeight = 0.2f;    // its vertical resolution
    float minRegionArea = 2.0f; // smaller walkable scraps are dropped (square metres)
    LayerMask layers = allLayers;
};

class NavMesh : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Navigation;
    explicit NavMesh(Engine& engine);
    ~NavMesh() override;

    NavMeshBuildSettings settings;

    // Bakes from the scene's static colliders; false (and logged) when there
    // is nothing walkable. The old mesh is replaced either way.
    bool bake();
    // Bakes from the given triangles (world space, three indices each).
    bool bake(const std::vector<Vec3>& vertices, const std::vector<unsigned>& indices);
    bool isBaked() const;
    // Counts bakes, so agents notice a new mesh.
    unsigned version() const { return version_; }

    // The nearest point of the mesh within maxDistance of `point`.
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance) const;
    NavMeshPath calculatePath(const Vec3& from, const Vec3& to) const;
    // Built once per bake; asking again is free.
    const NavMeshTriangulation& triangulation() const;

    void onSceneLoaded() override;
    void onPoll() override;

    struct Impl;
    Impl& impl() const;

private:
    friend class NavMeshAgent;
    void agentEnabled(NavMeshAgent& agent);
    void agentDisabled(NavMeshAgent& agent);
    void ensureBaked() const;
    bool bake(const std::vector<Vec3>& vertices, const std::vector<unsigned>& indices,
              const std::vector<nav_detail::SolidVolume>& solids);
    bool bakeTriangles(const std::vector<float>& vertices, const std::vector<int>& triangles,
                       const std::vector<nav_detail::SolidVolume>& solids);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    unsigned version_ = 0;
    mutable bool bakeAttempted_ = false;
    std::vector<Ref<NavMeshAgent>> agents_;
};

} // namespace engine
