// The timeline player of cut scenes: its "stopped" notification, cues and
// camera moves, in game or real time.
#include "platform/anim/TimelinePlayer.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Runs a TimelinePlayer in a TestWorld and watches its state, its playback time and its stopped
// signal. play() starts or resumes it, advancing the world fires cues and moves the camera as
// their times pass, and reaching the end or calling stop() while it runs raises the signal.
// Handlers and cues write to locals declared before the world, which therefore outlive it. The
// connections are declared after the world and so are destroyed before it.
TEST(TimelinePlayer, RaisesStoppedOnceAtItsEndAfterItsCues) {
    int stoppedCount = 0;
    TimelinePlayer* stoppedBy = nullptr;
    std::vector<std::string> order;
    TestWorld world;
    auto& director = world.create("cutScene").addComponent<TimelinePlayer>();
    director.duration = 2.0f;
    // The outer cues sit exactly on the start and on the duration, the two times a wrong
    // comparison would lose; the last must still run before stopped is raised.
    director.cues = {{0.0f, [&] { order.push_back("open"); }},
                     {1.0f, [&] { order.push_back("middle"); }},
                     {2.0f, [&] { order.push_back("close"); }}};
    ScopedConnection connection = director.stopped.connect([&](TimelinePlayer& p) {
        ++stoppedCount;
        stoppedBy = &p;
        order.push_back("stopped");
    });

    director.play();
    world.advance(1.9f);
    EXPECT_TRUE(director.isPlaying());
    EXPECT_EQ(stoppedCount, 0);
    world.advance(0.2f);
    EXPECT_FALSE(director.isPlaying());
    EXPECT_EQ(stoppedCount, 1);
    EXPECT_EQ(stoppedBy, &director);
    EXPECT_EQ(order, (std::vector<std::string>{"open", "middle", "close", "stopped"}));
    world.advance(1.0f);
    EXPECT_EQ(stoppedCount, 1);
}

// For the one-second timeline of this suite, endsAfterReal is 1 / timeScale on game time, so 2 s
// at half speed, and 1 s on real time whatever the scale.
struct ClockCase {
    const char* name;
    bool useRealTime;
    float timeScale;
    float endsAfterReal; // < 0: not within 5 s
};

void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class TimelineClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(TimelineClock, RunsOnItsClock) {
    const auto c = GetParam();
    bool ended = false;
    TestWorld world;
    world.time().timeScale = c.timeScale;
    auto& director = world.create("cutScene").addComponent<TimelinePlayer>();
    director.duration = 1.0f;
    director.useRealTime = c.useRealTime;
    ScopedConnection connection = director.stopped.connect([&](TimelinePlayer&) { ended = true; });
    director.play();
    // At a scale of 0.0001, five real seconds add only 0.0005 s of game time, so the timeline
    // comes nowhere near its 1 s end.
    if (c.endsAfterReal < 0) {
        world.advance(5.0f);
        EXPECT_FALSE(ended);
        return;
    }
    world.advance(c.endsAfterReal - 0.05f);
    EXPECT_FALSE(ended);
    world.advance(0.1f);
    EXPECT_TRUE(ended);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimelineClock,
                         ::testing::Values(ClockCase{"GameTime", false, 1, 1.0f},
                                           ClockCase{"GameTimeAtHalfSpeed", false, 0.5f, 2.0f},
                                           ClockCase{"GameTimeWhilePaused", false, 0.0001f, -1},
                                           ClockCase{"RealTimeWhilePaused", true, 0.0001f, 1.0f}),
                         testing_support::CaseName{});

TEST(TimelinePlayer, StopPauseAndPlayAgain) {
    int stoppedCount = 0;
    TestWorld world;
    auto& director = world.create("cutScene").addComponent<TimelinePlayer>();
    director.duration = 1.0f;
    ScopedConnection connection = director.stopped.connect([&](TimelinePlayer&) { ++stoppedCount; });

    director.stop(); // not playing: no notice
    EXPECT_EQ(stoppedCount, 0);

    director.play();
    world.advance(0.5f);
    director.play(); // already playing: carries on
    director.pause();
    world.advance(2.0f);
    EXPECT_EQ(director.state(), TimelinePlayer::State::Paused);
    // Still at 0.5: the second play() did not rewind and the 2 s spent paused did not count. The
    // tolerance of 0.02 is a little over one frame of 1/60 s.
    EXPECT_NEAR(director.playbackTime(), 0.5, 0.02);
    director.play(); // resumes
    // 0.5 + 0.4 = 0.9 s, just short of the end, so the notice counted below comes from stop() and
    // not from running out.
    world.advance(0.4f);
    EXPECT_TRUE(director.isPlaying());
    director.stop();
    EXPECT_EQ(stoppedCount, 1);

    director.play(); // from the start again
    EXPECT_NEAR(director.playbackTime(), 0.0, 1e-9);
    world.advance(1.1f);
    EXPECT_EQ(stoppedCount, 2);
}

TEST(TimelinePlayer, CueStoppingTheTimelineEndsItOnce) {
    int stoppedCount = 0, laterCues = 0;
    TestWorld world;
    auto& director = world.create("cutScene").addComponent<TimelinePlayer>();
    director.duration = 3.0f;
    // The second cue shares the first one's time, so the player has to notice the stop between two
    // cues due in the same frame, not just on the next frame.
    director.cues = {{0.5f, [&] { director.stop(); }}, {0.5f, [&] { ++laterCues; }}, {2.0f, [&] { ++laterCues; }}};
    ScopedConnection connection = director.stopped.connect([&](TimelinePlayer&) { ++stoppedCount; });
    director.play();
    world.advance(3.5f);
    EXPECT_EQ(stoppedCount, 1);
    EXPECT_EQ(laterCues, 0);
}

TEST(TimelinePlayer, MovesTheCameraAlongItsKeys) {
    TestWorld world;
    auto& camera = world.create("cutSceneCam");
    auto& director = world.create("cutScene").addComponent<TimelinePlayer>();
    director.duration = 2.0f;
    director.cameraMoves.push_back(
        {Ref<GameObject>(camera),
         {PoseKey{0, Vec3{0, 10, -20}, Vec3{20, 0, 0}}, PoseKey{2, Vec3{10, 10, 0}, Vec3{20, 90, 0}}}});
    director.play();
    // Half of the 2 s move: x from 0 to 10 gives 5, z from -20 to 0 gives -10, yaw from 0 to 90
    // gives 45. A frame is 1/120 of the move, well within the tolerances.
    world.advance(1.0f);
    EXPECT_NEAR(camera.transform().position().x, 5.0f, 0.2f);
    EXPECT_NEAR(camera.transform().position().z, -10.0f, 0.4f);
    EXPECT_NEAR(camera.transform().eulerAngles().y, 45.0f, 2.0f);
    world.advance(1.5f);
    EXPECT_NEAR(camera.transform().position().x, 10.0f, 1e-4f); // the last key holds at the end
}

TEST(TimelinePlayer, DisablingStopsWithoutNotice) {
    int stoppedCount = 0;
    TestWorld world;
    auto& object = world.create("cutScene");
    auto& director = object.addComponent<TimelinePlayer>();
    director.duration = 1.0f;
    ScopedConnection connection = director.stopped.connect([&](TimelinePlayer&) { ++stoppedCount; });
    director.play();
    world.advance(0.3f);
    // Unlike stop(), this ends playback without raising the signal, so code that waits for stopped
    // hears nothing when the object is switched off.
    object.setActive(false);
    EXPECT_EQ(director.state(), TimelinePlayer::State::Stopped);
    director.play(); // an inactive timeline does not play, and says so
    EXPECT_FALSE(director.isPlaying());
    EXPECT_TRUE(world.log().contains("'cutScene' is inactive"));
    world.advance(2.0f);
    EXPECT_EQ(stoppedCount, 0);
}

TEST(TimelinePlayer, PlayOnAwakeAndEmptyTimeline) {
    int stoppedCount = 0;
    TestWorld world;
    auto& object = world.create("intro");
    // Deactivated first, so that playOnAwake is set and the handler connected before the
    // activation that starts playback.
    object.setActive(false);
    auto& director = object.addComponent<TimelinePlayer>();
    director.playOnAwake = true; // duration 0: ends on its first frame
    ScopedConnection connection = director.stopped.connect([&](TimelinePlayer&) { ++stoppedCount; });
    object.setActive(true);
    EXPECT_TRUE(director.isPlaying());
    world.step();
    EXPECT_EQ(stoppedCount, 1);
}

} // namespace
