// The person bot's head and hands on their own: fed what a screen shows,
// frame by frame, they keep to a person's limits (reaction, turning speed
// and its build-up, a wandering aim, whole-frame presses) and act only on
// what they are shown.

#include "content/PersonBrain.h"
#include "content/PersonLimits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

namespace {

using content::PersonBrain;
using content::PersonIntent;
using content::PersonPercept;
using content::SeenKind;
namespace limits = content::person_limits;

constexpr float frame = 1.0f / 60;

// A screen: the player on the wall, a rocket launcher in hand, the view
// turned by exactly what the hand sent (one degree per mouse unit).
struct Screen {
    PersonPercept seen;
    float yaw = 0, pitch = 0;

    Screen() {
        seen.playing = true;
        seen.frameSeconds = frame;
        seen.weapon = content::HeldWeapon::RocketLauncher;
        seen.clip = 1, seen.reserve = 5, seen.guided = 1, seen.targetsLeft = 1;
        seen.eye = engine::Vec3{0, 5, 0};
        seen.radar = {{0, 40}}; // something straight ahead: no looking round
        look();
    }
    void look() {
        const float y = glm::radians(yaw), p = glm::radians(pitch);
        seen.forward = {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
    }
    PersonIntent next(PersonBrain& brain) {
        const PersonIntent does = brain.think(seen);
        yaw += does.mouseX * seen.yawPerUnit;
        pitch += does.mouseY * seen.pitchPerUnit;
        look();
        seen.seconds += frame;
        return does;
    }
    void show(engine::Vec3 at, SeenKind kind = SeenKind::Ground, std::uint64_t id = 7) {
        seen.targets = {{id, kind, at}};
    }
};

TEST(PersonBrain, NoticesATargetOnlyAReactionTimeAfterItShows) {
    PersonBrain brain(1);
    Screen screen;
    for (int i = 0; i < 30; ++i) screen.next(brain);
    screen.show(engine::Vec3{30, 5, 30}); // 45 degrees to the right
    const float shown = screen.seen.seconds;
    float firstTurn = -1;
    for (int i = 0; i < 60 && firstTurn < 0; ++i) {
        const float at = screen.seen.seconds;
        if (screen.next(brain).mouseX > 0.01f) firstTurn = at;
    }
    ASSERT_GE(firstTurn, 0) << "never turned to the target";
    EXPECT_GE(firstTurn - shown, limits::reactionSeconds - 1e-4f);
    EXPECT_LT(firstTurn - shown, limits::reactionSeconds + 2 * frame);
}

// Going on to another target is a choice, not a reflex: after the one
// engaged goes down, or with several shown at once, the hand moves to the
// next only a choice reaction time after the choice arose.
struct ChoiceCase {
    const char* name;
    bool afterAKill; // else several are shown at once
};

class PersonBrainChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(PersonBrainChoice, TurnsToTheNextOnlyAChoiceTimeLater) {
    PersonBrain brain(9);
    Screen screen;
    const content::SeenTarget ahead{1, SeenKind::Ground, engine::Vec3{0, 5, 20}};
    const content::SeenTarget right{2, SeenKind::Ground, engine::Vec3{23, 5, 40}}; // 30 degrees to the right, farther
    if (GetParam().afterAKill) {
        screen.seen.targets = {ahead, right};
        for (int i = 0; i < 90; ++i) screen.next(brain);
        ASSERT_EQ(brain.engaged(), std::optional<std::uint64_t>(1)) << "the nearer one is engaged first";
        screen.seen.targets = {right}; // the one ahead goes down
    } else {
        screen.seen.targets = {right, {3, SeenKind::Ground, engine::Vec3{34, 5, 40}}};
    }
    const float from = screen.seen.seconds;
    float firstTurn = -1;
    for (int i = 0; i < 90 && firstTurn < 0; ++i) {
        const float at = screen.seen.seconds;
        if (screen.next(brain).mouseX > 0.1f) firstTurn = at;
    }
    ASSERT_GE(firstTurn, 0) << "never turned to the next";
    EXPECT_GE(firstTurn - from, limits::chooseTargetSeconds - 1e-4f);
    EXPECT_LT(firstTurn - from, limits::chooseTargetSeconds + 2 * frame);
}

INSTANTIATE_TEST_SUITE_P(Choices, PersonBrainChoice,
                         ::testing::Values(ChoiceCase{"TheNextAfterOneGoesDown", true},
                                           ChoiceCase{"OneOfSeveralShownAtOnce", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PersonBrain, TurnsNoFasterThanAHandAndSpeedsUpGradually) {
    PersonBrain brain(2);
    Screen screen;
    screen.show(engine::Vec3{-20, 5, -20}); // behind, to the left
    float lastRate = 0, fastest = 0;
    for (int i = 0; i < 120; ++i) {
        const float rate = screen.next(brain).mouseX * screen.seen.yawPerUnit / frame;
        EXPECT_LE(std::abs(rate), limits::turnDegreesPerSecond + 1e-3f) << "frame " << i;
        EXPECT_LE(std::abs(rate - lastRate), limits::turnDegreesPerSecondSquared * frame + 1e-3f) << "frame " << i;
        fastest = std::max(fastest, std::abs(rate));
        lastRate = rate;
    }
    EXPECT_GT(fastest, limits::turnDegreesPerSecond * 0.9f) << "a long turn reaches the hand's top speed";
    EXPECT_NEAR(std::remainder(screen.yaw - (-135.0f), 360.0f), 0.0f, 3.0f) << "and ends on the target";
}

TEST(PersonBrain, AimWandersWithAHandsSpreadAndDriftsRatherThanJumps) {
    PersonBrain brain(3);
    Screen screen;
    double sum = 0, squares = 0, steps = 0;
    engine::Vec2 last = brain.aimError();
    constexpr int frames = 60 * 120;
    for (int i = 0; i < frames; ++i) {
        screen.next(brain);
        const engine::Vec2 e = brain.aimError();
        sum += e.x, squares += e.x * e.x;
        steps += std::abs(e.x - last.x);
        last = e;
    }
    const double mean = sum / frames, spread = std::sqrt(squares / frames - mean * mean);
    EXPECT_NEAR(spread, limits::aimErrorDegrees, 0.15);
    // Fresh noise each frame would move about 0.68 degrees a frame.
    EXPECT_LT(steps / frames, 0.2);
    // The same seed wanders the same way; another seed another way.
    PersonBrain again(3), other(4);
    Screen a, b;
    for (int i = 0; i < frames; ++i) a.next(again), b.next(other);
    EXPECT_EQ(again.aimError(), brain.aimError());
    EXPECT_NE(other.aimError(), brain.aimError());
}

TEST(PersonBrain, PressesLastAtLeastTwoFrames) {
    PersonBrain brain(4);
    Screen screen;
    screen.seen.weapon = content::HeldWeapon::Minigun;
    screen.seen.clip = 0, screen.seen.reserve = 40;
    // The clip shows empty for a single frame: the reload press is still a whole press.
    const PersonIntent first = screen.next(brain);
    screen.seen.clip = 20;
    const PersonIntent second = screen.next(brain);
    const PersonIntent third = screen.next(brain);
    EXPECT_TRUE(first.reload);
    EXPECT_TRUE(second.reload);
    EXPECT_FALSE(third.reload);
}

struct RocketCase {
    const char* name;
    int clip, reserve, guided;
    bool plain, guidedShot;
};

class PersonBrainRockets : public ::testing::TestWithParam<RocketCase> {};

// A standing target straight ahead, watched long enough: which button the
// person presses follows the HUD's counts.
TEST_P(PersonBrainRockets, FiresWhatTheHudShowsThereIs) {
    const RocketCase c = GetParam();
    PersonBrain brain(5);
    Screen screen;
    screen.seen.clip = c.clip, screen.seen.reserve = c.reserve, screen.seen.guided = c.guided;
    screen.show(engine::Vec3{0, 5, 40});
    bool plain = false, guided = false;
    for (int i = 0; i < 90; ++i) {
        const PersonIntent does = screen.next(brain);
        plain |= does.fire, guided |= does.guided;
    }
    EXPECT_EQ(plain, c.plain);
    EXPECT_EQ(guided, c.guidedShot);
}

INSTANTIATE_TEST_SUITE_P(Counts, PersonBrainRockets,
                         ::testing::Values(RocketCase{"PlainWhilePlainAreLeft", 1, 4, 3, true, false},
                                           RocketCase{"GuidedOnlyOncePlainAreSpent", 0, 0, 2, false, true},
                                           // The GUIDED button at 0 opens the shop: pressed once, to look.
                                           RocketCase{"TheShopAskedWithNoneOfEither", 0, 0, 0, false, true},
                                           RocketCase{"NothingWhileTheClipIsEmpty", 0, 3, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PersonBrain, LeadsAnAircraftOnlyAfterWatchingIt) {
    PersonBrain brain(6);
    Screen screen;
    screen.seen.clip = 1, screen.seen.reserve = 9;
    // An aircraft crossing left to right at 15 m/s, 40 m out and 20 m up.
    engine::Vec3 at{-10, 25, 40};
    float firstShot = -1;
    const float shown = screen.seen.seconds;
    for (int i = 0; i < 240 && firstShot < 0; ++i) {
        screen.show(at, SeenKind::Aircraft);
        const float now = screen.seen.seconds;
        if (screen.next(brain).fire) firstShot = now;
        at.x += 15 * frame;
    }
    ASSERT_GE(firstShot, 0) << "never fired";
    EXPECT_GE(firstShot - shown, limits::reactionSeconds + limits::watchBeforeLeadSeconds - frame);
    // Where the crosshair was at the shot: ahead of the aircraft, on the side it flies to.
    const float aircraftYaw = glm::degrees(std::atan2(at.x, at.z - screen.seen.eye.z));
    EXPECT_GT(screen.yaw, aircraftYaw + 5) << "the rocket was led";
}

// With the HUD's lead ring on the aircraft the person puts the crosshair on
// the ring and fires once it has noticed the aircraft, without first
// watching its motion.
TEST(PersonBrain, FollowsTheLeadRingWhereTheHudShowsOne) {
    PersonBrain brain(8);
    Screen screen;
    screen.seen.clip = 1, screen.seen.reserve = 9;
    const engine::Vec3 aircraft{0, 25, 40};
    const float ringYaw = 12; // degrees to the right of the aircraft, as the HUD works it out
    const engine::Vec3 toAircraft = glm::normalize(aircraft - screen.seen.eye);
    const engine::Vec3 ring = glm::angleAxis(glm::radians(ringYaw), engine::Vec3{0, 1, 0}) * toAircraft;
    // The crosshair starts on the ring: only noticing the aircraft stands between it and the shot.
    screen.yaw = glm::degrees(std::atan2(ring.x, ring.z));
    screen.pitch = glm::degrees(std::asin(ring.y));
    screen.look();
    float firstShot = -1;
    const float shown = screen.seen.seconds;
    for (int i = 0; i < 120 && firstShot < 0; ++i) {
        screen.show(aircraft, SeenKind::Aircraft);
        screen.seen.leadRings = {{ring, toAircraft}};
        const float now = screen.seen.seconds;
        if (screen.next(brain).fire) firstShot = now;
    }
    ASSERT_GE(firstShot, 0) << "never fired";
    EXPECT_LT(firstShot - shown, limits::reactionSeconds + limits::watchBeforeLeadSeconds) << "waited to watch";
    const float ringHeading = glm::degrees(std::atan2(ring.x, ring.z));
    EXPECT_NEAR(screen.yaw, ringHeading, 2.5f) << "the crosshair went to the ring";
}

// What the brain does follows from what it is shown and its seed alone: the
// same screens give the same hands, whatever else the world holds.
TEST(PersonBrain, TheSameScreensGiveTheSameHands) {
    PersonBrain a(7), b(7);
    Screen one, two;
    for (int i = 0; i < 300; ++i) {
        const engine::Vec3 at{std::sin(i * 0.02f) * 30, 20, 40};
        one.show(at, SeenKind::Aircraft), two.show(at, SeenKind::Aircraft);
        const PersonIntent x = one.next(a), y = two.next(b);
        ASSERT_EQ(x.mouseX, y.mouseX) << "frame " << i;
        ASSERT_EQ(x.mouseY, y.mouseY) << "frame " << i;
        ASSERT_EQ(x.fire, y.fire) << "frame " << i;
    }
}

} // namespace
