// Slow motion on the Q key: the time scale and the physics step follow the
// key's edges between normal speed and slow, and any other time scale (a
// pause, the shop, an instruction) is kept whatever Q does.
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

// A pause, the rockets shop or an instruction sets its own time scale; slow
// motion leaves it alone, held key or not, edges included.
TEST_F(SlowMotionWorld, ATimeScaleSetByOthersIsKept) {
    world.time().timeScale = 0.00099f; // paused
    world.step(30);
    EXPECT_FLOAT_EQ(scale(), 0.00099f) << "no key: the pause holds";
    world.pressKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 0.00099f) << "Q under the pause panel does not run the game";
    world.releaseKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 0.00099f);

    world.time().timeScale = 1; // resumed
    world.pressKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 0.25f);
    world.time().timeScale = 0.001f; // the rockets shop opens while Q is held
    world.step(30);
    EXPECT_FLOAT_EQ(scale(), 0.001f) << "held key: the shop's scale holds";
    world.releaseKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 0.001f) << "let go in the shop: the shop's scale holds";
}

// Both edges of Q inside one frame: the key's state at the frame's end
// decides, from normal speed or slow; any other time scale is kept.
TEST_F(SlowMotionWorld, BothEdgesWithinOneFrameEndAsTheKeyIsLeft) {
    struct Row {
        const char* name;
        bool heldBefore;
        float scaleBefore; // set by someone else just before the frame
        float scale, fixed;
    };
    const Row rows[] = {
        {"a tap from up, at normal speed", false, 1, 1, 0.02f},
        {"let go and pressed again, slowed", true, 0.25f, 0.25f, 0.005f},
        {"a tap from up, during the rockets shop", false, 0.001f, 0.001f, 0.02f},
        {"let go and pressed again, during a pause", true, 0.00099f, 0.00099f, 0.005f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.time().timeScale = 1;
        world.time().fixedDeltaTime = 0.02f;
        world.pressKey(Key::Q);
        world.step();
        if (!row.heldBefore) {
            world.releaseKey(Key::Q);
            world.step();
        }
        world.time().timeScale = row.scaleBefore;
        world.step();
        ASSERT_FLOAT_EQ(scale(), row.scaleBefore) << "no edge yet";

        if (row.heldBefore) {
            world.releaseKey(Key::Q);
            world.pressKey(Key::Q);
        } else {
            world.pressKey(Key::Q);
            world.releaseKey(Key::Q);
        }
        world.step();
        EXPECT_FLOAT_EQ(scale(), row.scale);
        EXPECT_FLOAT_EQ(fixedStep(), row.fixed);
        world.releaseKey(Key::Q);
        world.step();
    }
}

TEST_F(SlowMotionWorld, SwitchedOffItIgnoresQ) {
    slow->enableSloMo = false;
    world.pressKey(Key::Q);
    world.step();
    EXPECT_FLOAT_EQ(scale(), 1);
    EXPECT_FLOAT_EQ(fixedStep(), 0.02f);
}
