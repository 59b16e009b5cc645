// Raycasts and overlap spheres: masks, lengths, triggers and what they report.
#include "platform/physics/MeshCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

// Three walls across the +Z axis at z = 5, 10 and 15, on layers 1, 2 and 3,
// and a trigger volume in front of them at z = 2.
struct Range {
    // Must stay the first member: members are initialised in declaration order, and the ones below
    // create their objects in this world.
    TestWorld world;
    GameObject& near = wall("Near", 5, 1);
    GameObject& mid = wall("Mid", 10, 2);
    GameObject& far = wall("Far", 15, 3);
    GameObject& volume = box(world, "Volume", {0, 0, 2}, {4, 4, 1}, true);

    // Each wall is 1 deep, so its near face lies at z - 0.5: the wall at 5 is hit at distance 4.5.
    GameObject& wall(const char* name, float z, int layer) {
        auto& o = box(world, name, {0, 0, z}, {4, 4, 1});
        o.setLayer(layer);
        return o;
    }
};

} // namespace

TEST(Raycast, HonoursMaskLengthAndTriggers) {
    Range r;
    struct Case {
        const char* what;
        float length;
        LayerMask mask;
        QueryTriggers triggers;
        GameObject* expected;
        float distance;
    } cases[] = {
        {"nearest solid", 100, allLayers, QueryTriggers::Ignore, &r.near, 4.5f},
        {"mask skips the near wall", 100, layerBit(2) | layerBit(3), QueryTriggers::Ignore, &r.mid, 9.5f},
        {"only the far layer", 100, layerBit(3), QueryTriggers::Ignore, &r.far, 14.5f},
        {"too short", 4, allLayers, QueryTriggers::Ignore, nullptr, 0},
        {"just long enough", 4.6f, allLayers, QueryTriggers::Ignore, &r.near, 4.5f},
        {"triggers when asked", 100, allLayers, QueryTriggers::Collide, &r.volume, 1.5f},
        {"empty mask", 100, 0, QueryTriggers::Collide, nullptr, 0},
    };
    auto& physics = physics_test::physics(r.world);
    for (const auto& c : cases) {
        // The direction has length 2, while length and distance are in world units. If the
        // direction were not normalised, the "too short" ray of 4 would reach z = 8 and hit the
        // near wall.
        auto hit = physics.raycast({0, 0, 0}, {0, 0, 2}, c.length, c.mask, c.triggers);
        // A null expectation means a miss, and the continue keeps the checks below from
        // dereferencing it.
        if (!c.expected) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->gameObject, c.expected) << c.what;
        EXPECT_EQ(hit->collider, c.expected->getComponent<Collider>()) << c.what;
        EXPECT_EQ(hit->rigidbody, nullptr) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        // The ray starts at the origin and runs along +Z, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f) << c.what;
        EXPECT_NEAR(hit->normal.z, -1, 1e-3f) << c.what;
    }
}

TEST(Raycast, ReportsTheBodyAndIgnoresTheColliderItStartsIn) {
    TestWorld world;
    auto& rb = ball(world, "Target", {0, 0, 6});
    rb.useGravity = false;
    // The shell spans -1 to 1 on each axis and so encloses the ray's start. The ball's near side
    // is at 6 - 0.5 = 5.5.
    auto& shell = box(world, "Shell", {0, 0, 0}, {2, 2, 2});
    auto hit = physics(world).raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &rb.gameObject()) << "a ray from inside the shell passes out of it";
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_EQ(hit->transform(), &rb.gameObject().transform());
    EXPECT_NEAR(hit->distance, 5.5f, 1e-3f);
    (void)shell;
}

TEST(Raycast, ZeroDirectionOrDisabledColliderFindsNothing) {
    Range r;
    auto& physics = physics_test::physics(r.world);
    // A zero vector has no direction to normalise, so the query has to report a miss.
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 0}, 100));
    // No step runs between this and the next ray, so the query itself must already see the change.
    // The trigger volume at z = 2 is also on the ray's path; hitting the middle wall shows that
    // triggers are ignored by default.
    r.near.setActive(false);
    auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &r.mid) << "a deactivated object is gone from the world at once";
}

TEST(OverlapSphere, FindsWhatTouchesTheSphereOnTheMaskedLayers) {
    TestWorld world;
    // The sphere below reaches down to y = 1 - 3 = -2, so it cuts the floor. A layer of its own
    // lets the mask remove just the floor.
    floor(world).setLayer(4);
    auto& inside = box(world, "Inside", {1, 1, 0}, {1, 1, 1});
    auto& touching = box(world, "Touching", {0, 1, 3.2f}, {1, 1, 1}); // near face at 2.7, radius 3
    auto& outside = box(world, "Outside", {0, 1, 8}, {1, 1, 1});
    auto& body = ball(world, "Body", {-1, 1, 0});
    body.useGravity = false;
    // Lies well within the sphere, so only the trigger setting decides whether it is reported.
    auto& volume = box(world, "Volume", {0, 1, -1}, {1, 1, 1}, true);

    // Sorted by name, so the comparisons do not depend on the order in which the query returns
    // colliders.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name());
        std::sort(n.begin(), n.end());
        return n;
    };
    auto& physics = physics_test::physics(world);
    using V = std::vector<std::string>;
    EXPECT_EQ(names(physics.overlapSphere({0, 1, 0}, 3)), (V{"Body", "Floor", "Inside", "Touching"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 1, 0}, 3, ~layerBit(4))), (V{"Body", "Inside", "Touching"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 1, 0}, 3, ~layerBit(4), QueryTriggers::Collide)),
              (V{"Body", "Inside", "Touching", "Volume"}));
    EXPECT_TRUE(physics.overlapSphere({0, 5, 30}, 1).empty());
    // This small sphere lies wholly inside the ball (radius 0.5) without reaching its surface, and
    // still counts as an overlap.
    auto found = physics.overlapSphere({-1, 1, 0}, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->attachedRigidbody(), &body);
    (void)inside, (void)touching, (void)outside, (void)volume;
}

TEST(Raycast, HitsMeshCollidersAndMeshesGivenAfterTheColliderWasEnabled) {
    TestWorld world;
    auto& ground = world.create("Terrain");
    auto& mc = ground.addComponent<MeshCollider>(); // no mesh yet
    auto& physics = physics_test::physics(world);
    // Without a mesh the collider has no surface, and the query must cope with that and find
    // nothing.
    EXPECT_FALSE(physics.raycast({1, 5, 1}, {0, -1, 0}));
    auto mesh = std::make_shared<TriangleMesh>();
    // The quad rises from y = 0 at z = -10 to y = 2 at z = 10, so it passes through y = 1 at z =
    // 0.
    mesh->vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 2, 10}, {-10, 2, 10}};
    // The winding makes both normals point up: the edges 0-2 and 0-1 give a cross product of (0,
    // 400, -40), whose normalised y is about 0.995. Swapping two indices of a triangle would turn
    // its normal downwards.
    mesh->indices = {0, 2, 1, 0, 3, 2};
    mc.mesh = mesh;
    // The mesh was assigned to a field of a collider that already exists; a step runs before the
    // ray is expected to find it.
    world.step();
    auto hit = physics.raycast({0, 5, 0}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &ground);
    EXPECT_NEAR(hit->point.y, 1, 1e-3f) << "the slope is 1 m high at its middle";
    EXPECT_GT(hit->normal.y, 0.9f);
}
