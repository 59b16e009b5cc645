// Cut-scene pieces: start and completion callbacks, real-time delays that
// ignore the slowed time scales, and completion tied to disabling.
#include "game/play/CutSceneManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Listeners hold these counters by reference, so a Counts has to outlive the world that fires
// them. The tests declare it before their TestWorld, and since locals are destroyed in reverse
// order, the world goes first.
struct Counts {
    int started = 0;
    int completed = 0;
};

// Adds a piece whose two callbacks only count. The fields and listeners are set before the world's
// first step, in which OnStart runs, so the piece starts with its final settings.
CutSceneManager& addCutScene(GameObject& object, Counts& counts, bool timeBased, float time, bool completeOnDisable) {
    auto& cut = object.addComponent<CutSceneManager>();
    cut.timeBased = timeBased;
    cut.time = time;
    cut.completeOnDisable = completeOnDisable;
    cut.OnStart.add([&counts] { ++counts.started; });
    cut.OnComplete.add([&counts] { ++counts.completed; });
    return cut;
}

} // namespace

// A timed piece completes after its delay in real time, whether the game
// runs normally or is slowed to the instruction's pace meanwhile.
TEST(CutScene, TimedPieceCompletesAfterItsDelayInRealTime) {
    struct Case {
        bool completeOnDisable;
        float timeScale;
    };
    // At scale 0.0001 two real seconds are only 0.0002 game seconds, so a delay measured in game
    // time would not finish within this test.
    for (const Case c : {Case{false, 1}, Case{false, 0.0001f}, Case{true, 1}, Case{true, 0.0001f}}) {
        SCOPED_TRACE(testing::Message() << "completeOnDisable " << c.completeOnDisable << ", time scale "
                                        << c.timeScale);
        Counts counts;
        TestWorld world;
        auto& object = world.create("cut");
        addCutScene(object, counts, true, 2, c.completeOnDisable);
        world.time().timeScale = c.timeScale;

        world.step();
        EXPECT_EQ(counts.started, 1) << "OnStart runs before the first frame";
        EXPECT_EQ(counts.completed, 0);
        // 1.9 and then 0.2 seconds bracket the 2-second delay, with a tenth of a second to spare
        // for the frame already stepped.
        world.advance(1.9f);
        EXPECT_EQ(counts.completed, 0);
        EXPECT_TRUE(object.activeSelf());
        world.advance(0.2f);
        EXPECT_EQ(counts.completed, 1);
        EXPECT_EQ(object.activeSelf(), !c.completeOnDisable) << "completion by disabling deactivates the object";
        // Longer than a whole delay, so a piece that armed itself again would show a second
        // completion.
        world.advance(3);
        EXPECT_EQ(counts.started, 1);
        EXPECT_EQ(counts.completed, 1) << "each started delay completes once";
    }
}

TEST(CutScene, UntimedPieceWaitsForCompleteOrDisable) {
    Counts plain, onDisable, removed;
    TestWorld world;
    auto& plainObject = world.create("plain");
    auto& plainCut = addCutScene(plainObject, plain, false, 2, false);
    auto& disableObject = world.create("disable");
    addCutScene(disableObject, onDisable, false, 2, true);
    auto& removedObject = world.create("removed");
    addCutScene(removedObject, removed, false, 2, true);

    // Well past the 2 seconds stored in the time field, which must have no effect while timeBased
    // is false.
    world.advance(5);
    EXPECT_EQ(plain.started + onDisable.started + removed.started, 3);
    EXPECT_EQ(plain.completed + onDisable.completed + removed.completed, 0) << "nothing completes by itself";

    world.time().timeScale = 0.00099f; // paused: the delay still runs in real time
    plainCut.Complete(0.5f);
    world.advance(0.4f);
    EXPECT_EQ(plain.completed, 0);
    world.advance(0.2f);
    EXPECT_EQ(plain.completed, 1);

    disableObject.setActive(false);
    EXPECT_EQ(onDisable.completed, 1) << "disabling completes at once";
    // Showing the object again must not add a completion: the count goes from 1 to 2 through the
    // second disable alone.
    disableObject.setActive(true);
    disableObject.setActive(false);
    EXPECT_EQ(onDisable.completed, 2) << "every disable completes again";

    world.engine().destroy(removedObject);
    // The count is read only after a step, which gives the removal a frame to take effect.
    world.step();
    EXPECT_EQ(removed.completed, 1) << "removal disables, and so completes";
}

// Complete(t) on a piece tied to disabling hides the object after t, which completes it.
TEST(CutScene, CompleteOnATiedPieceDeactivatesItsObject) {
    Counts counts;
    TestWorld world;
    auto& object = world.create("cut");
    // The piece is untimed with a time of 0, so the one-second wait can come only from the
    // argument of Complete.
    auto& cut = addCutScene(object, counts, false, 0, true);
    world.step();
    cut.Complete(1);
    world.advance(0.9f);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_EQ(counts.completed, 0);
    world.advance(0.2f);
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(counts.completed, 1);
}
