// The waypoint follower flies its object through the points at its speed,
// in game time, and stops for good when told to.
#include "platform/core/Engine.h"
#include "platform/anim/WaypointFollower.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float frame = testing_support::TestWorld::frameSeconds;

struct Flight {
    std::vector<std::size_t> reached; // before the world: the follower writes here until teardown
    int ends = 0;
    testing_support::TestWorld world;
    GameObject* plane = nullptr;
    WaypointFollower* follower = nullptr;

    explicit Flight(std::vector<Vec3> points, bool loop = false, float speed = 6) {
        plane = &world.create("Plane");
        follower = &plane->addComponent<WaypointFollower>();
        follower->points = std::move(points);
        follower->loop = loop;
        follower->speed = speed;
        follower->reachedPoint().connect([this](std::size_t i) { reached.push_back(i); });
        follower->reachedEnd().connect([this] { ++ends; });
    }
    Vec3 position() const { return plane->transform().position(); }
};

void expectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(WaypointFollower, ReachesEachPointInOrderAtItsSpeedAndStopsAtTheEnd) {
    // 6 units a second: 0.1 a frame. Legs of 3 and 4 units.
    Flight f({{3, 0, 0}, {3, 0, 4}});
    f.world.step(15);
    expectNear(f.position(), {1.5f, 0, 0});
    f.world.step(16);
    EXPECT_EQ(f.reached, std::vector<std::size_t>{0});
    EXPECT_EQ(f.follower->targetIndex(), 1u);
    expectNear(f.position(), {3, 0, 0.1f}); // the distance left over carries round the corner
    f.world.step(19);
    expectNear(f.position(), {3, 0, 2});
    f.world.step(25);
    expectNear(f.position(), {3, 0, 4});
    EXPECT_EQ(f.reached, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(f.ends, 1);
    EXPECT_TRUE(f.follower->finished());
    EXPECT_FALSE(f.follower->isMoving());
    f.world.step(30);
    expectNear(f.position(), {3, 0, 4});
    EXPECT_EQ(f.ends, 1);
}

TEST(WaypointFollower, FacesItsWayAtOnceOrAtItsTurnSpeed) {
    Flight f({{0, 0, 10}, {10, 0, 10}});
    f.world.step(2);
    expectNear(f.plane->transform().forward(), {0, 0, 1});
    f.world.step(100); // past the corner
    expectNear(f.plane->transform().forward(), {1, 0, 0});

    Flight slow({{10, 0, 0}}, false, 1); // starts facing +Z, a right angle away
    slow.follower->turnSpeed = 90;
    slow.world.step(30); // half a second at 90 degrees a second
    EXPECT_NEAR(slow.plane->transform().eulerAngles().y, 45, 0.5);
}

TEST(WaypointFollower, LoopsRoundThePath) {
    Flight f({{1, 0, 0}, {1, 0, 1}, {0, 0, 0}}, true, 60); // one unit a frame
    f.world.step(7); // 7 units: legs of 1, 1, 1.41, then 1 and 1 again, 1.41 (6.83 in all)
    EXPECT_EQ(f.reached.size(), 6u);
    EXPECT_EQ(f.reached[3], 0u) << "after the last point comes the first";
    EXPECT_EQ(f.ends, 0);
    EXPECT_TRUE(f.follower->isMoving());
}

TEST(WaypointFollower, StoppedOrRemovedItMovesNoMore) {
    Flight f({{100, 0, 0}});
    f.world.step(10);
    f.follower->stop();
    const Vec3 stoppedAt = f.position();
    f.world.step(10);
    EXPECT_EQ(f.position(), stoppedAt);
    EXPECT_FALSE(f.follower->isMoving());
    f.follower->play();
    f.world.step(10);
    EXPECT_GT(f.position().x, stoppedAt.x);

    // The shot-down aircraft: stop and remove in one frame, then fall freely.
    f.follower->stop();
    f.world.engine().destroy(*f.follower);
    f.world.step();
    EXPECT_EQ(f.plane->getComponent<WaypointFollower>(), nullptr);
    f.plane->transform().setPosition({5, -3, 0});
    f.world.step(10);
    EXPECT_EQ(f.position(), Vec3(5, -3, 0));
}

TEST(WaypointFollower, PausesWithTheGameClock) {
    Flight f({{100, 0, 0}});
    f.world.time().timeScale = 0;
    f.world.step(30);
    EXPECT_EQ(f.position(), Vec3(0));
    f.world.time().timeScale = 0.5f;
    f.world.step(20);
    EXPECT_NEAR(f.position().x, 20 * frame * 0.5f * 6, 1e-3);
}

TEST(WaypointFollower, FollowsAMovingPathOfChildObjects) {
    testing_support::TestWorld world;
    GameObject& path = world.create("Path");
    world.create("P0", &path.transform()).transform().setLocalPosition({0, 0, 2});
    world.create("P1", &path.transform()).transform().setLocalPosition({2, 0, 2});
    GameObject& plane = world.create("Plane");
    auto& follower = plane.addComponent<WaypointFollower>();
    follower.path = &path;
    follower.speed = 60;
    follower.loop = false;
    world.step(2);
    expectNear(plane.transform().position(), {0, 0, 2});
    path.transform().setPosition({0, 5, 0}); // the whole route rises
    world.step(10);
    expectNear(plane.transform().position(), {2, 5, 2});
    EXPECT_TRUE(follower.finished());
}

TEST(WaypointFollower, DegeneratePathsDoNotHangOrMove) {
    Flight none({}, true);
    none.world.step(5);
    EXPECT_EQ(none.position(), Vec3(0));

    Flight same({{0, 0, 0}, {0, 0, 0}}, true); // a looped path of no length
    same.world.step(5);
    EXPECT_EQ(same.position(), Vec3(0));
    EXPECT_FALSE(same.reached.empty());

    Flight still({{10, 0, 0}}, false, 0);
    still.world.step(5);
    EXPECT_EQ(still.position(), Vec3(0));
}

} // namespace
