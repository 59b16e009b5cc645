// Physics in steady contact allocates nothing per step once warmed up: balls
// that fall onto a floor, are put back up at each hit (a collision with its
// contact points every few steps), and pass a trigger volume on the way
// (enter, stay and exit over and over).

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/frame/CountingAllocator.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace engine;
using testing_support::TestWorld;

struct Tally {
    int collisions = 0, contactPoints = 0, enters = 0, stays = 0, exits = 0;
};

// Counts what it is told and lifts its ball back up at each landing.
struct Recycler : Component {
    Recycler(Tally& t, Vec3 start) : tally(t), from(start) {}
    void onCollisionEnter(const Collision& c) override {
        ++tally.collisions;
        tally.contactPoints += static_cast<int>(c.contacts.size());
        transform().setPosition(from);
        gameObject().getComponent<Rigidbody>()->setVelocity(Vec3{0});
    }
    void onTriggerEnter(Collider&) override { ++tally.enters; }
    void onTriggerStay(Collider&) override { ++tally.stays; }
    void onTriggerExit(Collider&) override { ++tally.exits; }
    Tally& tally;
    Vec3 from;
};

GameObject& box(TestWorld& w, const std::string& name, Vec3 at, Vec3 size, bool trigger) {
    auto& o = w.create(name);
    o.transform().setPosition(at);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

TEST(SteadyContacts, FallingBallsThroughATriggerAllocateNothingPerStep) {
    TestWorld world;
    Tally tally;
    box(world, "Floor", {0, -0.5f, 0}, {40, 1, 40}, false);
    box(world, "Gate", {0, 1.5f, 0}, {40, 1, 40}, true);
    for (int i = 0; i < 8; ++i) {
        const Vec3 start{static_cast<float>(i) * 2 - 7, 3 + 0.1f * static_cast<float>(i), 0};
        auto& ball = world.create("Ball" + std::to_string(i));
        ball.transform().setPosition(start);
        ball.addComponent<SphereCollider>().radius = 0.4f;
        ball.addComponent<Rigidbody>();
        ball.addComponent<Recycler>(tally, start);
    }
    world.advance(3); // warm-up

    const Tally before = tally;
    std::size_t allocations = 0;
    std::string where;
    {
        frame_test::AllocationWindow window;
        world.step(180);
        allocations = window.count();
        where = window.stacks();
    }
    EXPECT_EQ(allocations, 0u) << where;
    EXPECT_GT(tally.collisions, before.collisions + 8) << "every ball landed more than once";
    EXPECT_GT(tally.contactPoints - before.contactPoints, tally.collisions - before.collisions - 1);
    EXPECT_GT(tally.enters, before.enters + 8);
    EXPECT_GT(tally.stays, before.stays);
    EXPECT_GT(tally.exits, before.exits + 8);
}

} // namespace
