// Baking, sampling, paths and the triangulation of the navigation mesh.
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Tests of the navigation mesh: baking from colliders, finding the nearest walkable point,
// planning paths and reading back the triangles. Levels are built from boxes, a triangle mesh, a
// capsule and a sphere, and the mesh is then queried at points whose answer follows from the
// sizes. Some tests bake by hand, while others rely on the first query or a scene load to do it.
// Edits to the scene have to come before the bake that should contain them.
GameObject& block(TestWorld& w, const std::string& name, Vec3 centre, Vec3 size) {
    auto& o = w.create(name);
    o.transform().setPosition(centre);
    o.addComponent<BoxCollider>().size = size;
    return o;
}

// A 20 m square floor (top at y = 0) with a wall across its middle from
// x = -6 to 6, and a 3 m high platform (an island) in one corner.
struct Level {
    // Must stay the first member: the blocks below are created in it, and the mesh belongs to its
    // engine.
    TestWorld world;
    GameObject& floor = block(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject& wall = block(world, "Wall", {0, 1, 0}, {12, 2, 1});
    GameObject& island = block(world, "Island", {7, 1.5f, 7}, {4, 3, 4});
    NavMesh& nav = world.engine().system<NavMesh>();
};

// Half the length of the cross product of two edges. i is the position of a triangle's first
// index, so callers advance by 3. Corners (0,0,0), (2,0,0) and (0,0,2) give a cross product of
// length 4 and an area of 2.
float triangleArea(const NavMeshTriangulation& t, std::size_t i) {
    const Vec3 a = t.vertices[std::size_t(t.indices[i])], b = t.vertices[std::size_t(t.indices[i + 1])],
               c = t.vertices[std::size_t(t.indices[i + 2])];
    return 0.5f * glm::length(glm::cross(b - a, c - a));
}

} // namespace

TEST(NavMesh, PathsAroundObstaclesAreCompleteAndPathsOntoIslandsPartial) {
    Level level;
    ASSERT_TRUE(level.nav.bake());

    auto around = level.nav.calculatePath({0, 0, -5}, {0, 0, 5});
    EXPECT_EQ(around.status, NavMeshPathStatus::Complete);
    // Start, at least one turn and end. Stopping here on failure also protects the corner reads
    // below.
    ASSERT_GE(around.corners.size(), 3u) << "goes round the end of the wall";
    EXPECT_NEAR(around.corners.front().z, -5, 0.1f);
    EXPECT_NEAR(around.corners.back().z, 5, 0.1f);
    // Past the wall's end the way is at least 7.5 + 1 + 7.5 = 16 m.
    EXPECT_GT(around.length(), 14) << "longer than the 10 m straight line through the wall";
    // Skips the first and last corners, which are the ends of the path and lie at x = 0.
    for (std::size_t i = 1; i + 1 < around.corners.size(); ++i)
        EXPECT_GT(std::abs(around.corners[i].x), 6) << "turning points lie beyond the wall's ends";

    // Partial means both ends are on the mesh but not joined. Invalid means one end has no mesh
    // near it.
    struct Case {
        const char* what;
        Vec3 from, to;
        NavMeshPathStatus status;
    } cases[] = {
        {"onto the island top", {0, 0, -5}, {7, 3, 7}, NavMeshPathStatus::Partial},
        {"from the island down", {7, 3, 7}, {0, 0, -5}, NavMeshPathStatus::Partial},
        {"far off the mesh", {0, 0, -5}, {200, 0, 200}, NavMeshPathStatus::Invalid},
        {"start off the mesh", {100, 0, 100}, {0, 0, -5}, NavMeshPathStatus::Invalid},
        {"along the floor", {-8, 0, -8}, {8, 0, -8}, NavMeshPathStatus::Complete},
    };
    for (const auto& c : cases) EXPECT_EQ(level.nav.calculatePath(c.from, c.to).status, c.status) << c.what;

    auto partial = level.nav.calculatePath({0, 0, -5}, {7, 3, 7});
    ASSERT_FALSE(partial.corners.empty());
    EXPECT_LT(partial.corners.back().y, 0.5f) << "ends on the floor as near the island as it can";
}

TEST(NavMesh, SamplePositionFindsTheNearestPointWithinTheDistance) {
    Level level;
    // Left without a bake call on purpose, so this query has to trigger one.
    auto p = level.nav.samplePosition({-8, 0.7f, -8}, 1);
    ASSERT_TRUE(p) << "a query before any bake bakes the scene";
    EXPECT_NEAR(p->y, 0, 0.3f);
    EXPECT_NEAR(p->x, -8, 0.01f);
    EXPECT_FALSE(level.nav.samplePosition({-8, 5, -8}, 1)) << "too far above the floor";
    // The wall's nearest faces are 0.5 away in z, so a reach of 0.4 cannot leave it.
    EXPECT_FALSE(level.nav.samplePosition({0, 1, 0}, 0.4f))
        << "inside the wall, farther than 0.4 from any walkable point";
    EXPECT_TRUE(level.nav.samplePosition({0, 1, 0}, 2));
    // The floor's surface is only 0.1 below this point, but the island's box covers x and z from 5
    // to 9.
    EXPECT_FALSE(level.nav.samplePosition({7, 0.1f, 7}, 1)) << "the floor inside the closed island is no floor";
    auto top = level.nav.samplePosition({7, 3.2f, 7}, 1);
    ASSERT_TRUE(top) << "but its top is";
    EXPECT_NEAR(top->y, 3, 0.3f);
}

TEST(NavMesh, TriangulationCoversTheWalkableArea) {
    TestWorld world;
    block(world, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    auto& moving = block(world, "Crate", {0, 0.5f, 0}, {4, 1, 4});
    moving.addComponent<Rigidbody>().isKinematic = true; // bodies move: not part of the mesh
    auto& nav = world.engine().system<NavMesh>();
    ASSERT_TRUE(nav.bake());
    const auto& t = nav.triangulation();
    // Whole triples are needed before the loop, which reads three indices at a time.
    ASSERT_EQ(t.indices.size() % 3, 0u);
    float area = 0;
    for (std::size_t i = 0; i < t.indices.size(); i += 3) {
        // Checked before triangleArea uses the indices to read the vertices.
        for (int k = 0; k < 3; ++k) ASSERT_LT(std::size_t(t.indices[i + std::size_t(k)]), t.vertices.size());
        area += triangleArea(t, i);
    }
    // The floor less a rim along its edges: the agent's radius rounded up to
    // whole cells, and the ledge cell at the drop.
    EXPECT_GT(area, 18 * 18);
    // The bounds allow a rim between 0.25 m and 1 m wide on each side of the 20 m floor: 380.25
    // and 324 square metres.
    EXPECT_LT(area, 19.5f * 19.5f);
    // Also guards against the crate, whose baked top would put vertices near y = 1.
    for (const Vec3& v : t.vertices) EXPECT_NEAR(v.y, 0, 0.3f);
    // Without sharing, every index would have its own vertex and the two counts would be equal.
    EXPECT_LT(t.vertices.size(), t.indices.size()) << "neighbouring triangles share vertices";
    EXPECT_EQ(&nav.triangulation(), &t) << "kept, not rebuilt on every call";
}

TEST(NavMesh, BakesWhenTheSceneLoadsAndRebakesWithTheNextOne) {
    TestWorld world;
    auto& engine = world.engine();
    auto& nav = engine.system<NavMesh>();
    engine.scenes().registerScene("Small", [](Engine& e) {
        auto& f = e.createObject("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        f.addComponent<BoxCollider>().size = {10, 1, 10};
    });
    engine.scenes().registerScene("Empty", [](Engine&) {});
    // There is no bake call here: loading the scene has to do it.
    ASSERT_TRUE(engine.scenes().loadImmediately("Small"));
    EXPECT_TRUE(nav.isBaked());
    EXPECT_TRUE(nav.samplePosition({2, 0, 2}, 0.5f));
    // The floor reaches 5 m from the centre, so this point is 3 m past its edge on both axes.
    EXPECT_FALSE(nav.samplePosition({8, 0, 8}, 0.5f));
    ASSERT_TRUE(engine.scenes().loadImmediately("Empty"));
    EXPECT_FALSE(nav.isBaked()) << "nothing walkable in the new scene";
    EXPECT_TRUE(nav.triangulation().indices.empty());
    // Both points lay on the previous scene's floor, so a mesh left over from it would still give
    // a path.
    EXPECT_EQ(nav.calculatePath({0, 0, 0}, {1, 0, 1}).status, NavMeshPathStatus::Invalid);
}

TEST(NavMesh, BakesMeshGroundAndRoundObstacles) {
    TestWorld world;
    auto& terrain = world.create("Terrain");
    auto quad = std::make_shared<TriangleMesh>();
    quad->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // This order makes both triangles face up. For 0, 2, 1 the edges (20,0,20) and (20,0,0) have a
    // cross product along +y.
    quad->indices = {0, 2, 1, 0, 3, 2};
    terrain.addComponent<MeshCollider>().mesh = quad;
    terrain.transform().setPosition({0, 1, 0}); // the ground follows its object
    auto& pillar = world.create("Pillar");
    // The ground is at y = 1, and a 6 m pillar centred at y = 3 reaches below it, leaving no gap
    // to walk under.
    pillar.transform().setPosition({0, 3, 0});
    auto& capsule = pillar.addComponent<CapsuleCollider>();
    capsule.radius = 2;
    capsule.height = 6;
    auto& rock = world.create("Rock");
    rock.transform().setPosition({6, 1, 6});
    rock.addComponent<SphereCollider>().radius = 1.5f;

    auto& nav = world.engine().system<NavMesh>();
    ASSERT_TRUE(nav.bake());
    auto ground = nav.samplePosition({-8, 1.2f, 0}, 0.5f);
    ASSERT_TRUE(ground);
    EXPECT_NEAR(ground->y, 1, 0.25f);
    EXPECT_FALSE(nav.samplePosition({0, 1, 0}, 1.5f)) << "the pillar's footprint is not walkable";
    // The rock's centre is level with the ground and its radius is 1.5, so a 1 m search stays
    // within it.
    EXPECT_FALSE(nav.samplePosition({6, 1, 6}, 1.0f)) << "nor the rock's";
    // The straight line between these points is 16 m and runs through the pillar's axis.
    auto path = nav.calculatePath({0, 1, -8}, {0, 1, 8});
    EXPECT_EQ(path.status, NavMeshPathStatus::Complete);
    EXPECT_GT(path.length(), 16.5f) << "round the pillar, not through it";
}
