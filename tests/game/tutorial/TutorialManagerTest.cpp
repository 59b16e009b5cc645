// The step sequencer: when instructions come and how they are typed, what
// Next and the detectors' reports do to the steps, and how it finishes.
#include "tests/game/tutorial/TutorialFixture.h"

#include "platform/store/PrefsStore.h"

#include <ostream>

using namespace tutorial_test;

// Drives the tutorial manager through scripted steps in a simulated world: a test starts a list of
// steps, lets the start delay pass, then calls Next or the TutorialAction reports and reads back
// counter, isClear, the panels and the typed text. A completion report clears the current step and
// leaves an advance waiting in game time, while Next moves on at once and drops that wait. Tests
// that lower timeScale tell real seconds from game seconds. Finishing stores the Tutorial
// preference and asks for a scene that opens on a later frame.
TEST_F(TutorialWorld, FirstInstructionWaitsRealSecondsThenTypesALetterPerGameInterval) {
    start({say("Welcome to the training ground"), last("Done")});
    // Half speed: a game-time start would wait twice as long, a real-time
    // typewriter would type twice as fast.
    world.time().timeScale = 0.5f;
    world.advance(2.9f);
    EXPECT_FALSE(active(manager->pnlIns));
    EXPECT_EQ(typed(), "");

    // Now 3.05 real seconds have passed but only about 1.5 game seconds, so the panel can show
    // here only if the start delay ignores timeScale.
    world.advance(0.15f);
    EXPECT_TRUE(active(manager->pnlIns));
    EXPECT_EQ(manager->Message, "Welcome to the training ground");
    ASSERT_EQ(typed(), "W");

    // One real second is half a game second: about 0.5 / 0.04 letters more.
    world.advance(1.0f);
    // Half a game second gives about 12 letters on top of the "W"; the bounds leave room for frame
    // rounding. Typing in real time would give about 26 and fail.
    const std::size_t letters = typed().size();
    EXPECT_GE(letters, 10u);
    EXPECT_LE(letters, 14u);
    EXPECT_EQ(typed(), std::string("Welcome to the training ground").substr(0, letters));

    world.advance(10);
    EXPECT_EQ(typed(), "Welcome to the training ground");
}

TEST_F(TutorialWorld, TypewriterShowsWholeLetters) {
    start({say("Zielübung"), last("Done")});
    pastStartDelay();
    // back() needs a non-empty string, so the loop may begin only once the first letter is out.
    for (int frame = 0; frame < 60; ++frame) {
        // Never half of the two bytes of "ü".
        EXPECT_NE(static_cast<unsigned char>(typed().back()), 0xC3) << typed();
        world.step();
    }
    EXPECT_EQ(typed(), "Zielübung");
}

TEST_F(TutorialWorld, NextButtonShowsWithTheInstructionOfAStepThatAsksForIt) {
    start({say("Read me", true), say("Now act"), last("Done")});
    pastStartDelay();
    EXPECT_TRUE(active(manager->btnNext));
    manager->Next();
    EXPECT_FALSE(active(manager->btnNext));
    world.advance(1);
    EXPECT_FALSE(active(manager->btnNext));
    manager->Next();
    world.step();
    EXPECT_TRUE(active(manager->btnNext)) << "the finishing step offers its button";
}

TEST_F(TutorialWorld, NextWhileTypingStopsTheTypewriterAndMovesOn) {
    auto list = steps(3);
    list[0].ins = "A long sentence that takes a while to type";
    list[1].hasIns = false; // nothing new to type: the old text stays as it stood
    start(std::move(list));
    pastStartDelay();
    world.advance(0.2f);
    const std::string partial = typed();
    // If the whole sentence were already out, the comparison at the end would hold even with the
    // typewriter still running.
    ASSERT_LT(partial.size(), manager->Message.size());

    manager->Next();
    EXPECT_EQ(manager->counter, 1);
    // The 42 letters need about 1.7 s at 0.04 s each, so a typewriter left running would have
    // finished by now.
    world.advance(2);
    EXPECT_EQ(typed(), partial);
}

TEST_F(TutorialWorld, CompletionReportedTwiceAdvancesOnceAfterTheDelay) {
    start(steps(5));
    pastStartDelay();
    manager->Next();
    manager->Next();
    ASSERT_EQ(manager->counter, 2);

    manager->TutorialActionComplete(2);
    world.step();
    // The repeat comes while the first advance still waits; it must neither restart the 3 s wait
    // nor add a second advance.
    manager->TutorialActionComplete(2);
    EXPECT_TRUE(manager->tutorial[2].isClear);
    advanceGame(2.9f);
    EXPECT_EQ(manager->counter, 2);
    advanceGame(0.2f);
    EXPECT_EQ(manager->counter, 3);
    // Step 4 exists, so a second queued advance would show here as counter 4.
    advanceGame(5);
    EXPECT_EQ(manager->counter, 3);
}

TEST_F(TutorialWorld, DelayedAdvanceWaitsGameTime) {
    start(steps(3));
    pastStartDelay();
    world.time().timeScale = 0.5f;
    manager->TutorialActionComplete(0, 1.0f);
    world.advance(1.5f);
    EXPECT_EQ(manager->counter, 0) << "0.75 game seconds have passed";
    // This brings the total to 1.05 game seconds, just past the 1.0 asked for. Measured in real
    // seconds, the wait would have ended before the previous check.
    world.advance(0.6f);
    EXPECT_EQ(manager->counter, 1);
}

TEST_F(TutorialWorld, ReportNamingAnotherStepAdvancesTheCurrentOne) {
    start(steps(5));
    pastStartDelay();
    manager->Next();
    // The current step is 1. The reported number is only kept in lastInvoked; clearing and
    // advancing apply to the current step, so the counter goes from 1 to 2 and not to 4.
    manager->TutorialActionComplete(3);
    EXPECT_EQ(manager->lastInvoked, 3);
    EXPECT_TRUE(manager->tutorial[1].isClear);
    EXPECT_FALSE(manager->tutorial[3].isClear);
    advanceGame(3.1f);
    EXPECT_EQ(manager->counter, 2);
}

TEST_F(TutorialWorld, ReportOfAStepThatDoesNotExistIsIgnored) {
    start(steps(3));
    pastStartDelay();
    manager->TutorialActionStarted(7);
    manager->TutorialActionComplete(-1);
    // With three steps the valid numbers are 0 to 2, so 3 is the first one past the end.
    manager->TutorialActionComplete(3);
    advanceGame(4);
    EXPECT_EQ(manager->counter, 0);
    EXPECT_TRUE(active(manager->pnlIns));
}

// maskNow goes to step 1 and maskNext to step 2, so the second Next crosses from one setting to
// the other.
struct OverlayCase {
    const char* name;
    bool maskNow, maskNext;
};

// GoogleTest finds this overload by argument type and prints the case's name in failure messages
// instead of its raw bytes.
void PrintTo(const OverlayCase& c, std::ostream* out) { *out << c.name; }

class TutorialOverlay : public TutorialWorld, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(TutorialOverlay, NextHidesTheOverlayBeforeTheNextStepDecides) {
    const OverlayCase c = GetParam();
    auto list = steps(4);
    list[1].hasMask = c.maskNow;
    list[2].hasMask = c.maskNext;
    start(std::move(list));
    pastStartDelay();
    manager->Next();
    EXPECT_EQ(active(manager->pnlOverlay), c.maskNow);
    manager->Next();
    EXPECT_EQ(active(manager->pnlOverlay), c.maskNext);
}

INSTANTIATE_TEST_SUITE_P(Steps, TutorialOverlay,
                         ::testing::Values(OverlayCase{"MaskThenMask", true, true},
                                           OverlayCase{"MaskThenNone", true, false},
                                           OverlayCase{"NoneThenMask", false, true},
                                           OverlayCase{"NoneThenNone", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TutorialWorld, StepElementComesToTheFrontAndGoesBackAfterIt) {
    auto list = steps(4);
    auto& stick = element("Stick");
    element("FireButton", true);
    list[1].UiElement = stick;
    list[1].hasMask = true;
    list[1].ins = "Move";
    list[2].itemToInteract = element("Target");
    start(std::move(list));
    pastStartDelay();

    manager->Next();
    EXPECT_TRUE(stick.activeSelf());
    // Later siblings are drawn over earlier ones, so the last child is on top and the first lies
    // behind the rest.
    EXPECT_EQ(&hud->transform().children().back()->gameObject(), &stick) << "drawn over the overlay";
    EXPECT_TRUE(active(manager->pnlOverlay));
    EXPECT_TRUE(active(manager->pnlIns)) << "the step's instruction shows the panel again";

    // Acting hides the explanation; finishing sends the control back.
    manager->TutorialActionStarted(1);
    EXPECT_FALSE(active(manager->pnlIns));
    EXPECT_FALSE(active(manager->pnlOverlay));
    manager->TutorialActionComplete(1);
    // Checked before any time passes: the control goes back with the report itself, not when the
    // delayed advance leaves the step.
    EXPECT_EQ(&hud->transform().children().front()->gameObject(), &stick);

    advanceGame(3.1f);
    EXPECT_EQ(manager->counter, 2);
    EXPECT_TRUE(world.engine().find("Target"));
    EXPECT_TRUE(active(manager->pnlIns)) << "step 2 types its own instruction";
}

TEST_F(TutorialWorld, StartedOnAClearedStepLeavesThePanelsAlone) {
    start(steps(3));
    pastStartDelay();
    manager->tutorial[0].isClear = true;
    // The overlay is switched on by hand so that a wrongly hidden panel would show in the checks
    // below.
    manager->pnlOverlay->setActive(true);
    manager->TutorialActionStarted(0);
    EXPECT_TRUE(active(manager->pnlIns));
    EXPECT_TRUE(active(manager->pnlOverlay));
}

TEST_F(TutorialWorld, FinishingStoresTheTutorialAndOpensTheLevelSelection) {
    start(steps(2));
    pastStartDelay();
    const std::size_t before = clicks();
    manager->Next();
    EXPECT_EQ(clicks(), before + 1);
    manager->Next();
    // Read before the next frame, so the preference must be stored within Next itself; only the
    // scene change may wait for a step.
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    world.step();
    EXPECT_EQ(scene(), "LevelSelection");
}

// Faults that a plain reading of the step rules had.

TEST_F(TutorialWorld, ReportsEveryFrameWhileAnAdvanceWaitsQueueNothing) {
    start(steps(6));
    pastStartDelay();
    manager->Next();
    // A stick held on a step whose detector names another step reports on
    // every frame; only the first report may count.
    const float until = world.time().time + 2.9f;
    // The loop stops at 2.9 game seconds, short of the 3 s delay, so the first report's advance is
    // still waiting afterwards.
    while (world.time().time < until) {
        manager->TutorialActionComplete(4);
        world.step();
    }
    EXPECT_EQ(manager->counter, 1);
    // Had each report queued an advance, the counter would run on through the six steps and finish
    // the tutorial.
    advanceGame(5);
    EXPECT_EQ(manager->counter, 2);
    EXPECT_FALSE(manager->finished());
}

// A later report with a shorter delay must not bring the waiting advance
// forward: the step moves on when the first report said, once.
TEST_F(TutorialWorld, AShorterReportWhileAnAdvanceWaitsDoesNotHurryIt) {
    start(steps(6));
    pastStartDelay();
    manager->Next();
    manager->TutorialActionComplete(1, 3);
    advanceGame(1);
    manager->TutorialActionComplete(4, 0.5f);
    // The time is now 2.5 s after the first report. The second, made at 1 s with a 0.5 s delay,
    // would have fired at 1.5 s.
    advanceGame(1.5f);
    EXPECT_EQ(manager->counter, 1) << "still waiting for the first report's 3 s";
    advanceGame(0.6f);
    EXPECT_EQ(manager->counter, 2);
    advanceGame(4);
    EXPECT_EQ(manager->counter, 2);
}

TEST_F(TutorialWorld, NextDropsTheAdvanceThatWasWaiting) {
    start(steps(5));
    pastStartDelay();
    manager->TutorialActionComplete(0);
    EXPECT_TRUE(manager->advancePending());
    manager->Next();
    EXPECT_FALSE(manager->advancePending());
    // A surviving advance would fire within these 5 s and carry the counter from 1 to 2.
    advanceGame(5);
    EXPECT_EQ(manager->counter, 1) << "step 1 was never done, so it must not be skipped";
}

// SKIP clicked twice, or NEXT on the last step beside it: the first finish
// is the only one; a scene asked for after it is not taken back.
TEST_F(TutorialWorld, FinishActsOnceHoweverOftenItIsAskedFor) {
    start(steps(2));
    pastStartDelay();
    std::vector<std::string> loaded;
    auto listening =
        world.engine().scenes().sceneLoaded.connect([&](const std::string& name) { loaded.push_back(name); });
    manager->Finish();
    world.engine().scenes().load("Tutorial"); // the player asks for the training again
    // Scene loads wait for the next frame, so another request for the level selection here would
    // replace the pending "Tutorial".
    manager->Finish();
    manager->Next();
    world.step();
    EXPECT_EQ(loaded, std::vector<std::string>{"Tutorial"});
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    // The handler refers to the local vector, while the fixture's world outlives the test body, so
    // it must be detached before the vector is gone.
    listening.disconnect();
}

TEST_F(TutorialWorld, LastStepWithoutFinishFlagStillFinishesOnce) {
    auto list = steps(2);
    list.back().finishBtn = false;
    start(std::move(list));
    pastStartDelay();
    manager->Next();
    manager->Next();
    manager->Next();
    EXPECT_TRUE(manager->finished());
    // Next on the last step finishes without moving the counter, which therefore stays a valid
    // index into the steps.
    EXPECT_EQ(manager->counter, 1);
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    world.step();
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(TutorialWorld, CompletingTheLastStepFinishesAfterTheDelay) {
    start(steps(2));
    pastStartDelay();
    manager->Next();
    manager->TutorialActionComplete(1);
    // The waiting advance comes due on the last step, where it finishes the tutorial instead of
    // raising the counter; the remaining frames let the scene open.
    advanceGame(3.1f);
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    EXPECT_EQ(scene(), "LevelSelection");
}
