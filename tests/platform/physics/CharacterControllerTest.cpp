// The capsule character controller: steps, walls, ground and ceilings.
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

struct Scene {
    TestWorld world;
    GameObject& ground = floor(world);
    GameObject& player = makePlayer();
    CharacterController& cc = *player.getComponent<CharacterController>();

    GameObject& makePlayer() {
        auto& p = world.create("Player");
        p.transform().setPosition({0, 0.02f, 0});
        p.addComponent<CharacterController>();
        return p;
    }
    // Moves at `velocity` (m/s) for `seconds` of 1/60 s frames, with a little gravity.
    void walk(Vec3 velocity, float seconds) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            world.step();
            cc.move((velocity + Vec3{0, -2, 0}) * world.time().deltaTime);
        }
    }
    Vec3 feet() const { return player.transform().position(); }
};

} // namespace

TEST(CharacterController, GroundedOnTheFloorAndNotInTheAir) {
    Scene s;
    s.walk({0, 0, 0}, 0.2f);
    EXPECT_TRUE(s.cc.isGrounded());
    EXPECT_NEAR(s.feet().y, 0, 0.05f);
    EXPECT_TRUE(s.cc.collisionFlags() & CollidedBelow);

    s.player.transform().setPosition({0, 3, 0});
    s.cc.move({0, -0.01f, 0});
    EXPECT_FALSE(s.cc.isGrounded()) << "in the air";
    s.cc.move({0, 0, 0});
    EXPECT_FALSE(s.cc.isGrounded());

    s.walk({0, 0, 0}, 2); // falls back down and lands
    EXPECT_TRUE(s.cc.isGrounded());
    EXPECT_NEAR(s.feet().y, 0, 0.05f);
}

TEST(CharacterController, ClimbsAStepButNotAWall) {
    struct Case {
        float stepHeight;
        bool climbs;
    } cases[] = {{0.2f, true}, {0.8f, false}};
    for (const auto& c : cases) {
        Scene s;
        box(s.world, "Step", {0, c.stepHeight / 2, 3}, {4, c.stepHeight, 2});
        s.walk({0, 0, 0}, 0.1f);
        s.walk({0, 0, 3}, 1); // up to z = 3, the middle of the block
        if (c.climbs) {
            EXPECT_NEAR(s.feet().y, c.stepHeight, 0.05f) << c.stepHeight;
            EXPECT_LT(s.feet().z, 3.1f) << c.stepHeight;
            EXPECT_GT(s.feet().z, 2.5f) << c.stepHeight;
            EXPECT_TRUE(s.cc.isGrounded());
        } else {
            EXPECT_NEAR(s.feet().y, 0, 0.05f) << c.stepHeight;
            EXPECT_LT(s.feet().z, 2 - 0.5f + 0.01f) << "stopped by the face of the block";
            EXPECT_GT(s.feet().z, 1.4f);
            EXPECT_TRUE(s.cc.collisionFlags() & CollidedSides);
        }
    }
}

TEST(CharacterController, SlidesAlongAWall) {
    Scene s;
    box(s.world, "Wall", {0, 1.5f, 2}, {20, 3, 1}); // face at z = 1.5
    s.walk({0, 0, 0}, 0.1f);
    s.walk({2, 0, 2}, 2); // diagonally into the wall
    EXPECT_NEAR(s.feet().z, 1.0f, 0.05f) << "held at the wall by its radius";
    EXPECT_GT(s.feet().x, 3.0f) << "kept moving along the wall";
    EXPECT_NEAR(s.cc.velocity().z, 0, 0.1f);
    EXPECT_GT(s.cc.velocity().x, 1.5f);
}

// A paused game still moves the player by a hair each frame. Moves shorter
// than the skin's gap must not creep into it: the floor and a wall stay a skin
// away, so the view stands still.
TEST(CharacterController, MovesShorterThanTheSkinKeepTheGap) {
    const struct Case {
        const char* into;
        Vec3 hair;
    } cases[] = {{"the floor", {0, -2e-4f, 0}}, {"the wall", {0, 0, 2e-4f}}};
    for (const Case& c : cases) {
        Scene s;
        box(s.world, "Wall", {0, 1.5f, 2}, {20, 3, 1}); // face at z = 1.5
        s.walk({0, 0, 2}, 1);                           // against the wall, on the floor
        s.cc.move({0, -0.01f, 0});                      // standing still
        const Vec3 rest = s.feet();
        for (int i = 0; i < 500; ++i) s.cc.move(c.hair);
        EXPECT_TRUE(s.cc.isGrounded()) << c.into;
        EXPECT_NEAR(s.feet().y, rest.y, 1e-4f) << "crept into " << c.into;
        EXPECT_NEAR(s.feet().z, rest.z, 1e-4f) << "crept into " << c.into;
    }
}

TEST(CharacterController, WalksDownStairsAndUpGentleSlopes) {
    Scene s;
    // A 20 degree ramp rising out of the floor at about z = 5.3.
    auto& ramp = box(s.world, "Ramp", {0, 0, 6}, {4, 0.5f, 8});
    ramp.transform().setRotation(angleAxis(-20, axis::right));
    s.walk({0, 0, 0}, 0.1f);
    s.walk({0, 0, 2}, 4);
    EXPECT_GT(s.feet().z, 7.5f);
    EXPECT_GT(s.feet().y, 0.7f) << "walked up the ramp";
    EXPECT_TRUE(s.cc.isGrounded());

    // Back down and off a ledge lower than the step offset: still on the ground all the way.
    box(s.world, "Ledge", {0, 0.1f, -4}, {4, 0.2f, 2});
    s.player.transform().setPosition({0, 0.22f, -4});
    s.walk({0, 0, 0}, 0.1f);
    bool alwaysGrounded = true;
    for (int i = 0; i < 60; ++i) {
        s.walk({0, 0, -2}, 1.0f / 60);
        alwaysGrounded = alwaysGrounded && s.cc.isGrounded();
    }
    EXPECT_LT(s.feet().z, -5.5f);
    EXPECT_NEAR(s.feet().y, 0, 0.05f);
    EXPECT_TRUE(alwaysGrounded) << "stepping down a small ledge does not leave the ground";
}

TEST(CharacterController, LowCeilingIsFoundByARayUpFromTheFeet) {
    Scene s;
    auto& ceiling = box(s.world, "Ceiling", {0, 1.75f, 0}, {6, 0.5f, 6}); // underside at 1.5
    s.cc.height = 1;
    s.cc.center = {0, 0.5f, 0}; // crouched under it
    s.walk({0, 0, 0}, 0.2f);
    auto hit = physics(s.world).raycast(s.feet(), axis::up, 2.2f);
    ASSERT_TRUE(hit) << "there is no room to stand up";
    EXPECT_EQ(hit->gameObject, &ceiling) << "the ray is not stopped by the player's own capsule";
    EXPECT_NEAR(hit->distance, 1.5f, 0.05f);

    s.walk({0, 0, 3}, 2); // walks out from under it
    EXPECT_FALSE(physics(s.world).raycast(s.feet(), axis::up, 2.2f));
}

TEST(CharacterController, JumpHitsTheCeilingAndComesBack) {
    Scene s;
    box(s.world, "Ceiling", {0, 3.25f, 0}, {6, 0.5f, 6}); // underside at 3
    s.walk({0, 0, 0}, 0.1f);
    const unsigned flags = s.cc.move({0, 2, 0});
    EXPECT_TRUE(flags & CollidedAbove);
    EXPECT_NEAR(s.feet().y, 1.0f, 0.05f) << "the capsule top stops at the ceiling";
    EXPECT_FALSE(s.cc.isGrounded());
}

TEST(CharacterController, IsHitByRaysAndBlocksBodies) {
    Scene s;
    s.walk({0, 0, 0}, 0.1f);
    auto hit = physics(s.world).raycast({0, 1, -5}, {0, 0, 1}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &s.player);
    EXPECT_NEAR(hit->distance, 4.5f, 0.05f);

    auto& rb = ball(s.world, "Crate", {0, 4, 0}, 0.3f);
    s.world.advance(1.5f);
    EXPECT_GT(rb.gameObject().transform().position().y, 1.5f) << "came to rest on the player's head, not inside";
}
