// The clip player: named clips with lengths and speeds, playing state in game
// time, the default clip, timed events and poses.
#include "platform/anim/ClipPlayer.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Advances a TestWorld by real seconds and asks a ClipPlayer what is playing, which events have
// fired or where the object stands. Clips come from a small factory, are added under their names
// and start through Play or when the object is activated. Playback then moves on at the world's
// time scale times the clip's speed. Events are lambdas that write to locals of the test or call
// back into the player.
std::shared_ptr<AnimationClip> clipOf(std::string name, float length, WrapMode wrap = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

struct SpeedCase {
    const char* name;
    float length, speed, timeScale, playsForReal;
};

void PrintTo(const SpeedCase& c, std::ostream* out) { *out << c.name; }

class ClipDuration : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(ClipDuration, PlaysForLengthOverSpeedInGameTime) {
    const auto c = GetParam();
    TestWorld world;
    world.time().timeScale = c.timeScale;
    auto& player = world.create("weapon").addComponent<ClipPlayer>();
    player.addClip(clipOf("fire", c.length));
    player.setSpeed("fire", c.speed);
    ASSERT_TRUE(player.Play("fire"));
    EXPECT_TRUE(player.isPlaying());
    EXPECT_TRUE(player.IsPlaying("fire"));
    // Brackets the end by 0.05 s on either side, three frames at 60 a second, so that frame
    // rounding does not decide the result: a 0.5 s clip is checked at 0.45 and 0.55.
    world.advance(c.playsForReal - 0.05f);
    EXPECT_TRUE(player.isPlaying());
    world.advance(0.1f);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.current(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClipDuration,
                         ::testing::Values(SpeedCase{"NormalSpeed", 0.5f, 1, 1, 0.5f},
                                           SpeedCase{"FasterClip", 0.55f, 1.1f, 1, 0.5f},
                                           SpeedCase{"HalfSpeed", 0.5f, 0.5f, 1, 1.0f},
                                           SpeedCase{"QuarterTimeScale", 0.25f, 1, 0.25f, 1.0f}),
                         testing_support::CaseName{});

TEST(ClipPlayer, LengthsSpeedsAndUnknownNames) {
    TestWorld world;
    auto& player = world.create("weapon").addComponent<ClipPlayer>();
    player.addClip(clipOf("reload", 1.5f));
    EXPECT_FLOAT_EQ(player.length("reload"), 1.5f);
    EXPECT_FLOAT_EQ(player.length("nothing"), 0.0f);
    EXPECT_FALSE(player.Play("nothing"));
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(world.log().contains("no clip named 'nothing'"));
    EXPECT_EQ(player.addClip(nullptr), nullptr);
}

TEST(ClipPlayer, EventsFireOncePerPlay) {
    TestWorld world;
    auto& player = world.create("enemy").addComponent<ClipPlayer>();
    player.addClip(clipOf("attack", 0.6f));
    std::vector<std::string> fired;
    player.addEvent("attack", 0.0f, [&] { fired.push_back("start"); });
    player.addEvent("attack", 0.3f, [&] { fired.push_back("hit"); });
    player.addEvent("attack", 0.6f, [&] { fired.push_back("end"); });
    player.addEvent("other", 0.1f, [&] { fired.push_back("other clip"); });

    player.Play("attack");
    world.advance(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "hit", "end"}));

    fired.clear();
    player.Play("attack");
    world.advance(0.4f);
    player.Play("attack"); // restarted before its end: the end event of that pass is skipped
    // Only 0.2 s into the new pass, short of the hit at 0.3, and then stopped, so this pass adds
    // just its start.
    world.advance(0.2f);
    player.Stop();
    world.advance(1.0f);
    EXPECT_EQ(fired, (std::vector<std::string>{"start", "hit", "start"}));
}

TEST(ClipPlayer, LoopingClipFiresEachCycle) {
    TestWorld world;
    auto& player = world.create("rotor").addComponent<ClipPlayer>();
    player.addClip(clipOf("spin", 0.25f, WrapMode::Loop));
    int ticks = 0;
    player.addEvent("spin", 0.1f, [&] { ++ticks; });
    player.Play("spin");
    // The event falls at 0.10, 0.35, 0.60 and 0.85; the next would be at 1.10, past the 1.05 s
    // played, hence 4 ticks.
    world.advance(1.05f);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(player.isPlaying());
}

TEST(ClipPlayer, EventMayPlayAnotherClip) {
    TestWorld world;
    auto& player = world.create("arm").addComponent<ClipPlayer>();
    player.addClip(clipOf("throw", 0.2f));
    player.addClip(clipOf("idle", 1.0f));
    int laterEvents = 0;
    player.addEvent("throw", 0.1f, [&] { player.Play("idle"); });
    // Due 0.05 s after the switch, so it would fire if the player went on walking the events of
    // the clip it has left.
    player.addEvent("throw", 0.15f, [&] { ++laterEvents; });
    player.Play("throw");
    world.advance(0.5f);
    EXPECT_TRUE(player.IsPlaying("idle"));
    EXPECT_EQ(laterEvents, 0);
}

TEST(ClipPlayer, DefaultClipPlaysOnEachActivation) {
    TestWorld world;
    auto& arm = world.create("grenadethrower");
    // Inactive while it is set up, so that the clips are there before the first activation, which
    // is what starts the default clip.
    arm.setActive(false);
    auto& player = arm.addComponent<ClipPlayer>();
    player.addClip(clipOf("throw", 0.8f));
    player.addClip(clipOf("wave", 0.3f));
    // No default has been chosen yet, so it is the first clip added.
    ASSERT_NE(player.clip(), nullptr);
    EXPECT_EQ(player.clip()->name, "throw");
    EXPECT_FLOAT_EQ(player.clip()->length, 0.8f);

    arm.setActive(true);
    EXPECT_TRUE(player.IsPlaying("throw"));
    world.advance(0.9f);
    EXPECT_FALSE(player.isPlaying());
    arm.setActive(false);
    arm.setActive(true);
    EXPECT_TRUE(player.IsPlaying("throw"));
    arm.setActive(false); // disabling stops it
    EXPECT_FALSE(player.isPlaying());

    player.setDefaultClip("wave");
    player.playAutomatically = false;
    arm.setActive(true);
    EXPECT_FALSE(player.isPlaying());
    // Play without a name starts the default clip even with playAutomatically off.
    EXPECT_TRUE(player.Play());
    EXPECT_TRUE(player.IsPlaying("wave"));
}

TEST(ClipPlayer, PoseTrackMovesTheObject) {
    TestWorld world;
    auto& weapon = world.create("weapon");
    auto& player = weapon.addComponent<ClipPlayer>();
    auto hide = clipOf("hide", 0.5f);
    hide->pose = {PoseKey{0, Vec3{0, 0, 0}, Vec3{0, 0, 0}}, PoseKey{0.5f, Vec3{0, -1, 0}, Vec3{60, 0, 0}}};
    player.addClip(hide);
    player.Play("hide");
    // Half-way between the keys: y goes from 0 to -1, giving -0.5, and x from 0 to 60 degrees,
    // giving 30. One frame is worth about 0.033 units and 2 degrees, which the tolerances cover.
    world.advance(0.25f);
    EXPECT_NEAR(weapon.transform().localPosition().y, -0.5f, 0.05f);
    EXPECT_NEAR(weapon.transform().localEulerAngles().x, 30.0f, 3.0f);
    world.advance(0.5f);
    EXPECT_FLOAT_EQ(weapon.transform().localPosition().y, -1.0f); // the last pose holds
}

} // namespace
