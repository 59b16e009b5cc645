// Routines and delayed calls: when each kind of wait ends, and what stops them.
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Runs the engine's routines and delayed calls on a component in a test world and checks when they
// resume and when they end. Host adds nothing of its own; it gives a routine or a delayed call a
// component to belong to. The tests start work on it, move the world on by frames with step or by
// seconds with advance, then read what was written. The counters, flags and lists are locals of
// the test passed by reference, so they must stay alive for as long as the world is moved on.
struct Host : Component {};

// Counts before it waits, so the first count comes from startRoutine itself and each later one
// from a frame. The loop has no end, so a counter that stands still shows that the routine was
// stopped.
Routine countFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await NextFrame{};
    }
}

Routine markAfterGameSeconds(float seconds, bool& done) {
    co_await WaitSeconds{seconds};
    done = true;
}

Routine markAfterRealSeconds(float seconds, bool& done) {
    co_await WaitRealSeconds{seconds};
    done = true;
}

} // namespace

TEST(Routines, RunToTheFirstWaitAtOnce) {
    TestWorld world;
    auto& host = world.create("h").addComponent<Host>();
    int frames = 0;
    host.startRoutine(countFrames(frames));
    EXPECT_EQ(frames, 1);
    world.step();
    EXPECT_EQ(frames, 2);
    world.step(3);
    EXPECT_EQ(frames, 5);
}

// gameWait is in scaled seconds and realSecondsToGameDone in real ones, so while the clock runs
// the second is the first divided by timeScale: 0.0001 / 0.0001 = 1.
struct WaitCase {
    const char* name;
    float timeScale;
    float gameWait;
    float realSecondsToGameDone; // < 0: never within the run
};

void PrintTo(const WaitCase& c, std::ostream* out) { *out << c.name; }

class RoutineTimeScale : public ::testing::TestWithParam<WaitCase> {};

TEST_P(RoutineTimeScale, GameWaitsStretchRealWaitsDoNot) {
    const auto c = GetParam();
    TestWorld world;
    world.time().timeScale = c.timeScale;
    auto& host = world.create("h").addComponent<Host>();
    bool gameDone = false, realDone = false;
    host.startRoutine(markAfterGameSeconds(c.gameWait, gameDone));
    host.startRoutine(markAfterRealSeconds(0.5f, realDone));

    world.advance(0.45f);
    EXPECT_FALSE(realDone);
    world.advance(0.1f);
    EXPECT_TRUE(realDone) << "real time ignores a time scale of " << c.timeScale;

    if (c.realSecondsToGameDone < 0) {
        // The run reaches about 5.55 real seconds. At a scale of 0.0001 that is some 0.00056 game
        // seconds, far short of a wait of 1; at a scale of 0 the game clock does not move.
        world.advance(5);
        EXPECT_FALSE(gameDone);
    } else {
        // 0.55 seconds have gone by, so this stops 0.05 before the expected end: for 1.0 it
        // advances 0.4, to 0.95, and the next 0.1 passes the end. A case therefore needs an end
        // later than 0.6.
        world.advance(c.realSecondsToGameDone - 0.55f - 0.05f);
        EXPECT_FALSE(gameDone);
        world.advance(0.1f);
        EXPECT_TRUE(gameDone);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineTimeScale,
                         ::testing::Values(WaitCase{"NormalSpeed", 1, 1.0f, 1.0f},
                                           WaitCase{"SlowedWithAWaitAsShort", 0.0001f, 0.0001f, 1.0f},
                                           WaitCase{"SlowedPastTheRun", 0.0001f, 1.0f, -1},
                                           WaitCase{"Stopped", 0, 0.01f, -1}),
                         testing_support::CaseName{});

TEST(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    TestWorld world;
    std::vector<std::string> order;
    struct Late : Component {
        std::vector<std::string>* order;
        void onLateUpdate() override { order->push_back("late"); }
    };
    auto& object = world.create("h");
    object.addComponent<Late>().order = &order;
    auto& host = object.addComponent<Host>();
    world.step();
    order.clear();
    // The list is a parameter and not a capture: a coroutine keeps its parameters in its own
    // frame, while captures stay in the lambda object.
    auto routine = [](std::vector<std::string>& o) -> Routine {
        o.push_back("before");
        co_await EndOfFrame{};
        o.push_back("end of frame");
        co_await EndOfFrame{};
        o.push_back("next end of frame");
    };
    host.startRoutine(routine(order));
    world.step();
    EXPECT_EQ(order, (std::vector<std::string>{"before", "late", "end of frame"}));
    world.step();
    // This wait began during an end of frame and still held until the next one; had it ended at
    // once, the list above would have a fourth entry.
    EXPECT_EQ(order.back(), "next end of frame");
}

TEST(Routines, StopOnDeactivationDestructionAndStopAll) {
    TestWorld world;
    auto& object = world.create("h");
    auto& host = object.addComponent<Host>();
    int a = 0, b = 0, c = 0;
    host.startRoutine(countFrames(a));
    world.step();
    // Switching off and on with no frame between is enough: a got 1 from the start and 1 from the
    // step, and the three later frames add nothing.
    object.setActive(false);
    object.setActive(true);
    world.step(3);
    EXPECT_EQ(a, 2) << "deactivation ends routines for good";

    const RoutineId id = host.startRoutine(countFrames(b));
    host.startRoutine(countFrames(c));
    host.stopRoutine(id);
    world.step();
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);
    host.stopAllRoutines();
    world.step();
    EXPECT_EQ(c, 2);

    host.startRoutine(countFrames(c));
    // c went from 2 to 3 when the routine started. The destruction is not carried out on the spot,
    // so one more frame brings it to 4.
    world.engine().destroy(object);
    world.step(3);
    EXPECT_EQ(c, 4) << "resumed once more in the frame that removes it";
    EXPECT_EQ(world.engine().routines().count(), 0u);
}

TEST(Routines, RoutineMayStopItself) {
    TestWorld world;
    auto& host = world.create("h").addComponent<Host>();
    int after = 0;
    auto routine = [](Host& h, int& n) -> Routine {
        co_await NextFrame{};
        h.stopAllRoutines();
        co_await NextFrame{}; // the stop takes effect here
        ++n;
    };
    host.startRoutine(routine(host, after));
    world.step(3);
    EXPECT_EQ(after, 0);
}

TEST(Routines, AwaitingAChildRoutineWaitsForItsEnd) {
    TestWorld world;
    auto& host = world.create("h").addComponent<Host>();
    std::vector<std::string> order;
    auto child = [](std::vector<std::string>& o) -> Routine {
        o.push_back("child starts");
        co_await WaitSeconds{0.5f};
        o.push_back("child ends");
    };
    auto parent = [&child](std::vector<std::string>& o) -> Routine {
        o.push_back("parent starts");
        co_await child(o);
        o.push_back("parent goes on");
    };
    host.startRoutine(parent(order));
    EXPECT_EQ(order, (std::vector<std::string>{"parent starts", "child starts"}));
    world.advance(1);
    EXPECT_EQ(order, (std::vector<std::string>{"parent starts", "child starts", "child ends", "parent goes on"}));
}

TEST(Routines, DelayedCallSurvivesStopAllRoutinesButNotDestruction) {
    TestWorld world;
    auto& object = world.create("h");
    auto& host = object.addComponent<Host>();
    int calls = 0;
    host.invokeAfter(0.5f, [&] { ++calls; });
    host.stopAllRoutines();
    world.advance(0.4f);
    EXPECT_EQ(calls, 0);
    world.advance(0.2f);
    EXPECT_EQ(calls, 1);
    world.advance(1);
    EXPECT_EQ(calls, 1) << "a delayed call runs once";

    host.invokeAfter(0.5f, [&] { ++calls; });
    world.engine().destroy(object);
    world.advance(1);
    EXPECT_EQ(calls, 1);
}

TEST(Routines, WaitUntilChecksEachFrame) {
    TestWorld world;
    auto& host = world.create("h").addComponent<Host>();
    bool open = false, passed = false;
    auto routine = [](bool& gate, bool& through) -> Routine {
        // The condition holds a reference, so each check sees the test's current value of open; a
        // copy would stay false.
        co_await WaitUntil{[&gate] { return gate; }};
        through = true;
    };
    host.startRoutine(routine(open, passed));
    world.step(5);
    EXPECT_FALSE(passed);
    open = true;
    world.step();
    EXPECT_TRUE(passed);
}
