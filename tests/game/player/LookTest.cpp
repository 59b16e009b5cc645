// Horizontal and vertical look: sensitivity, the pitch clamp, sway and recoil.

#include "tests/game/player/PlayerFixture.h"

using player_test::Field;

TEST(Look, MouseAloneCannotPassThePitchLimits) {
    Field f;
    // The axis keeps its value until it is set again, so the pitch is pushed against the limit for
    // the whole run.
    f.world.axis("Mouse Y", 5);
    f.run(2);
    EXPECT_LE(f.rig.look->rotationY, f.rig.look->maximumY + 0.011f); // the sway adds at most 0.01 after the clamp
    f.world.axis("Mouse Y", -5);
    f.run(2);
    EXPECT_GE(f.rig.look->rotationY, f.rig.look->minimumY - 0.011f);
}

TEST(Look, RecoilCanPassTheLimitUntilTheNextFrame) {
    Field f;
    f.world.axis("Mouse Y", 5);
    f.run(1);
    f.world.axis("Mouse Y", 0);
    // A kick of 30 raises the pitch by 30 * 20 / 60 = 10 at once, with no clamp; the next frame's
    // look update brings it back within the limit.
    f.rig.look->dorecoil(30);
    EXPECT_GT(f.rig.look->rotationY, f.rig.look->maximumY + 5);
    f.world.step();
    EXPECT_LE(f.rig.look->rotationY, f.rig.look->maximumY + 0.011f);
}

TEST(Look, AimingSlowsTheLookAndStopsTheSway) {
    Field f;
    f.run(0.5f);
    const float before = f.rig.turn->rotationX;
    f.world.press("Aim");
    f.world.axis("Mouse X", 1);
    f.world.step();
    f.world.axis("Mouse X", 0);
    // One frame with the axis at 1 turns the view by aimSens itself, not scaled by the frame's
    // length.
    EXPECT_NEAR(f.rig.turn->rotationX - before, f.rig.turn->aimSens * 1, 0.2f);
    EXPECT_FLOAT_EQ(f.rig.look->idleSway, 0);
    f.world.release("Aim");
    f.world.step();
    EXPECT_FLOAT_EQ(f.rig.look->idleSway, 0.01f);
}

TEST(Look, TheViewTurnsWithTheLook) {
    Field f;
    f.world.axis("Mouse X", 0.2f);
    f.world.axis("Mouse Y", 0.2f);
    f.run(0.5f);
    // The input ends a second before the direction is read, so the turn has to last without it.
    f.world.axis("Mouse X", 0);
    f.world.axis("Mouse Y", 0);
    f.run(1);
    const engine::Vec3 ahead = f.rig.eye->transform().forward();
    EXPECT_GT(ahead.x, 0.1f) << "turned right";
    EXPECT_GT(ahead.y, 0.1f) << "looking up";
}

// A shot or a hit kicks the view as far at any frame rate.
class RecoilAtFrameRate : public ::testing::TestWithParam<float> {};

// The kick is 5 * 20 / 60, about 1.67, at each rate. Scaled by the frame time it would be 3.33 at
// 30 fps and 0.83 at 120. The pitch is read straight after each call, with no frame between to
// clamp or settle it.
TEST_P(RecoilAtFrameRate, KicksAsFarAsAtSixty) {
    Field f;
    f.run(0.5f, GetParam());
    f.rig.look->idleSway = 0;
    const float before = f.rig.look->rotationY;
    f.rig.look->dorecoil(5);
    EXPECT_NEAR(f.rig.look->rotationY - before, 5 * 20.0f / 60.0f, 1e-4f);

    const float beforeHit = f.rig.look->rotationY;
    // 15 / 3 is a kick of 5, so the hit has to match the shot above.
    f.movement().Damage(15); // a hit kicks by damage / 3
    EXPECT_NEAR(f.rig.look->rotationY - beforeHit, 5 * 20.0f / 60.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Rates, RecoilAtFrameRate, ::testing::Values(30.0f, 60.0f, 120.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });
