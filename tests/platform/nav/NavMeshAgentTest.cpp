// Agents walking the mesh: arriving, stopping, turning, following a target.
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Tests of agents on a baked navigation mesh, run by stepping a small world and comparing
// positions, path state and plan counts with hand-worked distances. The fixture holds a 30 m floor
// with its top at y = 0, a wall from x = -6 to 6 and a walker starting at z = -6. The world is
// declared first because the members after it are created inside it. A test sets the agent's
// limits, gives a destination, steps frames and then looks at the agent.
struct Field {
    TestWorld world;
    GameObject& floor = block("Floor", {0, -0.5f, 0}, {30, 1, 30});
    GameObject& wall = block("Wall", {0, 1, 0}, {12, 2, 1});
    GameObject& walker = world.create("Walker");
    NavMeshAgent& agent = walker.addComponent<NavMeshAgent>();

    Field() { walker.transform().setPosition({0, 0, -6}); }
    GameObject& block(const std::string& name, Vec3 centre, Vec3 size) {
        auto& o = world.create(name);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    Vec3 at() const { return walker.transform().position(); }
};

// Leaves out y, since the agent may stand slightly above or below the floor and that must not
// count as distance.
float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(Vec2{a.x - b.x, a.z - b.z}); }

} // namespace

TEST(NavMeshAgent, WalksAroundTheWallAndStopsWithinTheStoppingDistance) {
    Field f;
    f.agent.stoppingDistance = 1.5f;
    f.agent.speed = 4;
    const Vec3 goal{0, 0, 6};
    ASSERT_TRUE(f.agent.setDestination(goal));
    EXPECT_EQ(f.agent.pathStatus(), NavMeshPathStatus::Complete);
    // The straight line is 12 m. Round the wall's end it is at least 8.1 + 1 + 8.1, about 17 m, so
    // a value over 14 shows the detour is counted before the first step.
    EXPECT_GT(f.agent.remainingDistance(), 14) << "known at once, around the wall";

    float closest = 1e9f;
    bool crossedWall = false;
    for (int i = 0; i < 60 * 15; ++i) {
        f.world.step();
        closest = std::min(closest, flatDistance(f.at(), goal));
        // The band of 0.6 is a little wider than the wall's half thickness of 0.5, so a step
        // inside the wall is noticed.
        if (std::abs(f.at().z) < 0.6f && std::abs(f.at().x) < 6) crossedWall = true;
        f.agent.setDestination(goal); // as game code does every frame
    }
    EXPECT_FALSE(crossedWall) << "never walked through the wall";
    EXPECT_LE(flatDistance(f.at(), goal), 1.5f + 0.05f);
    EXPECT_GT(flatDistance(f.at(), goal), 1.3f) << "stopped at the stopping distance, not on the goal";
    EXPECT_NEAR(f.agent.remainingDistance(), 1.5f, 0.1f);
    EXPECT_LT(glm::length(f.agent.velocity()), 1e-3f);
    EXPECT_NEAR(f.at().y, 0, 0.25f) << "walks on the surface";
    EXPECT_EQ(f.agent.pathsPlanned(), 1) << "the same destination every frame is not planned again";
}

TEST(NavMeshAgent, TurnsToFaceItsWayAtItsAngularSpeed) {
    Field f;
    f.walker.transform().setPosition({-10, 0, -10});
    f.agent.angularSpeed = 90;
    f.agent.acceleration = 100;
    ASSERT_TRUE(f.agent.setDestination({10, 0, -10})); // due +X; it starts facing +Z
    f.world.step(30);                                  // half a second: 45 degrees at most
    const float yaw = f.walker.transform().eulerAngles().y;
    EXPECT_NEAR(yaw, 45, 3);
    // Another second would allow 90 degrees more, 135 in total, so this also checks that the turn
    // ends at 90 without overshooting.
    f.world.step(60);
    EXPECT_NEAR(f.walker.transform().eulerAngles().y, 90, 1);
    EXPECT_GT(f.at().x, -8);
}

TEST(NavMeshAgent, FollowsAMovingTargetWithoutPlanningEachFrame) {
    Field f;
    f.walker.transform().setPosition({-10, 0, -10});
    f.agent.speed = 2;
    Vec3 target{-4, 0, -10};
    ASSERT_TRUE(f.agent.setDestination(target));
    for (int i = 0; i < 120; ++i) {
        target.x += 0.02f; // a target moving at 1.2 m/s
        f.agent.setDestination(target);
        f.world.step();
    }
    EXPECT_LT(f.agent.pathsPlanned(), 5);
    // The destination follows the newest target exactly, even on frames that reuse the path
    // planned earlier.
    EXPECT_NEAR(f.agent.destination().x, target.x, 1e-4f);
    EXPECT_NEAR(f.agent.remainingDistance(), flatDistance(f.at(), target), 0.1f);
    EXPECT_GT(f.at().x, -7.5f);
}

TEST(NavMeshAgent, SpeedZeroStandsStillAndUnreachableGoalsArePartial) {
    Field f;
    f.block("Island", {10, 1.5f, 10}, {4, 3, 4});
    // Bakes with the island in place. Its top at y = 3 is walkable but has no way up from the
    // floor.
    f.world.engine().system<NavMesh>().bake();
    ASSERT_TRUE(f.agent.setDestination({10, 3, 10}));
    EXPECT_EQ(f.agent.pathStatus(), NavMeshPathStatus::Partial);
    EXPECT_EQ(f.agent.calculatePath({10, 3, 10}).status, NavMeshPathStatus::Partial);
    EXPECT_EQ(f.agent.calculatePath({-10, 0, 10}).status, NavMeshPathStatus::Complete);

    f.agent.speed = 0;
    const Vec3 before = f.at();
    f.world.step(30);
    EXPECT_LT(flatDistance(f.at(), before), 1e-3f);
    // No new destination is given, so moving again shows that the path survived standing still.
    f.agent.speed = 3.5f;
    f.world.step(30);
    EXPECT_GT(flatDistance(f.at(), before), 0.3f);
}

// The world holds no colliders, so there is nothing to bake a mesh from.
TEST(NavMeshAgent, NoMeshMeansNoPath) {
    TestWorld world;
    auto& walker = world.create("Walker");
    auto& agent = walker.addComponent<NavMeshAgent>();
    EXPECT_FALSE(agent.setDestination({5, 0, 5}));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0);
    world.step(5);
    EXPECT_EQ(walker.transform().position(), Vec3{0});
}
