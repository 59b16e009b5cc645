// Slow motion on the Q key: the time scale and the physics step follow the
// key's edges, and between edges whatever else set the time scale keeps it.
#include "game/play/SlowMotion.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct SlowMotionWorld : ::testing::Test {
    TestWorld world;
    SlowMotion* slow = nullptr;

    void SetUp() override {
        slow = &world.create("slowMotion").addComponent<SlowMotion>();
        world.step();
    }
    float scale() { return world.time().timeScale; }
    float fixedStep() { return world.time().fixedDeltaTime; }
};

} // namespace

TEST_F(SlowMotionWorld, HoldingQSlowsTheGameAndReleasingRestoresIt) {
    world.pressKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 0.25f);
    EXPECT_FLOAT_EQ(fixedStep(), 0.005f);
    world.advance(1);
    EXPECT_FLOAT_EQ(scale(), 0.25f) << "held: stays slow";

    world.releaseKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(fixedStep(), 0.02f);
}

// A pause, the rockets shop or an instruction sets its own time scale while
// Q is not changing; slow motion leaves it alone until the next edge of Q.
TEST_F(SlowMotionWorld, ATimeScaleSetBetweenEdgesIsKept) {
    world.time().timeScale = 0.00099f; // paused
    world.step(30);
    EXPECT_FLOAT_EQ(scale(), 0.00099f) << "no key: the pause holds";

    world.pressKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 0.25f);
    world.time().timeScale = 0.001f; // the rockets shop opens while Q is held
    world.step(30);
    EXPECT_FLOAT_EQ(scale(), 0.001f) << "held key: the shop's scale holds";

    world.releaseKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 1) << "the release is an edge";
}

TEST_F(SlowMotionWorld, ATapWithinOneFrameEndsAtNormalSpeed) {
    world.pressKey(Key::Q);
    world.releaseKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(fixedStep(), 0.02f);
}

TEST_F(SlowMotionWorld, SwitchedOffItIgnoresQ) {
    slow->enableSloMo = false;
    world.pressKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(fixedStep(), 0.02f);
}
