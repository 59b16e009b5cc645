// Alpha cross-fades run in game time or in real time, so the pain overlay
// fades with the game while the pause and instruction screens, which slow
// the game almost to a stop, still fade in real time.
#include "platform/ui/RawImage.h"
#include "tests/platform/ui/UiFixture.h"

#include <ostream>

using namespace engine;
using testing_support::TestWorld;

namespace {

// For a fade in game time the real length is the duration divided by the time scale: 1 second at
// half speed takes 2. When the scale is ignored the two lengths are equal.
struct FadeCase {
    const char* name;
    float timeScale;
    bool ignoreTimeScale;
    float duration;         // seconds of the clock the fade runs on
    float realSecondsToEnd; // what that is in real time
};

void PrintTo(const FadeCase& c, std::ostream* out) { *out << c.name; }

class CrossFade : public testing::TestWithParam<FadeCase> {};

TEST_P(CrossFade, ReachesItsAlphaAfterTheDurationOnItsClock) {
    const FadeCase c = GetParam();
    TestWorld world;
    ui_test::UiWorld ui(world);
    RawImage& overlay = ui.element("Overlay", {0, 0}, {1280, 720}).addComponent<RawImage>();
    world.time().timeScale = c.timeScale;
    // One frame passes with the new time scale before the fade begins.
    world.step();

    overlay.crossFadeAlpha(0.2f, c.duration, c.ignoreTimeScale);
    EXPECT_TRUE(overlay.isFading());
    // At nine tenths of the way from 1 to 0.2 the alpha should be near 0.28, so it must have left
    // 1 without reaching 0.2. A real-time fade wrongly run on the nearly stopped game clock would
    // still be almost at 1.
    world.advance(c.realSecondsToEnd * 0.9f);
    EXPECT_GT(overlay.fadeAlpha(), 0.2f) << "finished early";
    EXPECT_LT(overlay.fadeAlpha(), 1.0f) << "never moved";
    // The last tenth, plus two frames to spare because time moves in whole frames and may fall
    // just short of the exact end.
    world.advance(c.realSecondsToEnd * 0.1f + 2 * TestWorld::frameSeconds);
    EXPECT_FLOAT_EQ(overlay.fadeAlpha(), 0.2f);
    EXPECT_FALSE(overlay.isFading());
    // The drawn colour carries the fade on top of the colour's own alpha.
    overlay.color = Color(1, 0, 0, 0.5f);
    // The colour's alpha of 0.5 times the fade's 0.2 gives 0.1. The fade is kept apart from the
    // colour, so setting a new colour does not undo it.
    EXPECT_FLOAT_EQ(ui.ui().drawList().at(0).color.a, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Clocks, CrossFade,
                         testing::Values(FadeCase{"GameTime", 1, false, 1, 1},
                                         FadeCase{"GameTimeAtHalfSpeed", 0.5f, false, 1, 2},
                                         FadeCase{"RealTimeWhilePaused", 0.00099f, true, 0.5f, 0.5f},
                                         FadeCase{"RealTimeWhileInstructionTyped", 0.0001f, true, 1, 1},
                                         FadeCase{"RealTimeAtFullSpeed", 1, true, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CrossFadeControl, GameTimeFadeStandsStillWhileTheGameIsStopped) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& image = ui.image("Image", {0, 0}, {10, 10});
    world.time().timeScale = 0;
    world.step();
    image.crossFadeAlpha(0, 0.5f, false);
    // Two seconds is four times the fade's length, yet at a time scale of 0 none of it counts.
    world.advance(2);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 1);
    world.time().timeScale = 1;
    // The fade was waiting, not dropped: once the clock runs, 0.6 seconds is enough to finish its
    // 0.5 without a new call.
    world.advance(0.6f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 0);
}

TEST(CrossFadeControl, ANewFadeStartsFromWhereTheRunningOneIs) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& image = ui.image("Image", {0, 0}, {10, 10});
    world.step();
    image.crossFadeAlpha(0, 1, false);
    world.advance(0.5f);
    const float halfway = image.fadeAlpha();
    EXPECT_NEAR(halfway, 0.5f, 0.05f);
    // The new fade takes its full second to cover what is left, from about 0.5 to 1, so half a
    // second later it stands near 0.75. The tolerances allow for a few frames either way.
    image.crossFadeAlpha(1, 1, false);
    EXPECT_NEAR(image.fadeAlpha(), halfway, 0.05f); // no jump back to 1 or 0
    world.advance(0.5f);
    EXPECT_NEAR(image.fadeAlpha(), 0.75f, 0.05f);
    world.advance(0.6f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 1);
}

TEST(CrossFadeControl, RetargetedEveryFrameItStillMovesAndSettles) {
    // The pain overlay asks for a new fade on every frame.
    TestWorld world;
    ui_test::UiWorld ui(world);
    RawImage& overlay = ui.element("Overlay", {0, 0}, {1280, 720}).addComponent<RawImage>();
    // A duration of zero puts the overlay at 0 at once, giving the climb a known start.
    overlay.crossFadeAlpha(0, 0, true);
    world.step();
    float previous = overlay.fadeAlpha();
    for (int frame = 0; frame < 180; ++frame) {
        // Asking again must not set the fade back or hold it still. The check inside the loop
        // catches a step backwards, and the one after it catches an overlay that never gets going.
        overlay.crossFadeAlpha(0.6f, 0.5f, false);
        world.step();
        EXPECT_GE(overlay.fadeAlpha(), previous);
        previous = overlay.fadeAlpha();
    }
    EXPECT_NEAR(overlay.fadeAlpha(), 0.6f, 0.001f);
}

TEST(CrossFadeControl, ZeroDurationOrAnInactiveGraphicSetsAtOnce) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& shown = ui.image("Shown", {0, 0}, {10, 10});
    Image& hidden = ui.image("Hidden", {0, 0}, {10, 10});
    hidden.gameObject().setActive(false);
    world.step();

    shown.crossFadeAlpha(0, 0, true);
    // An inactive graphic can't run a fade over time, so it takes the target at once although a
    // full second was asked for, and must not log an error about it.
    hidden.crossFadeAlpha(0.3f, 1, false);
    EXPECT_FLOAT_EQ(shown.fadeAlpha(), 0);
    EXPECT_FLOAT_EQ(hidden.fadeAlpha(), 0.3f);
    EXPECT_FALSE(hidden.isFading());
    // `front()` is evaluated only if the check fails, which means the list has an entry to show.
    EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
}

TEST(CrossFadeControl, DeactivatingStopsTheFadeCleanly) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& image = ui.image("Image", {0, 0}, {10, 10});
    world.step();
    image.crossFadeAlpha(0, 1, false);
    world.advance(0.25f);
    image.gameObject().setActive(false);
    // Deactivating ends the fade where it stands, about a quarter of the way down, rather than
    // jumping to the target.
    EXPECT_FALSE(image.isFading());
    const float frozen = image.fadeAlpha();
    world.advance(1);
    image.gameObject().setActive(true);
    // A second passes both while hidden and after showing again, each long enough to finish the
    // old fade, so one that had merely been paused would show here.
    world.advance(1);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), frozen);
    // Stopping leaves nothing behind that blocks a later fade, which starts from the frozen alpha.
    image.crossFadeAlpha(1, 0.2f, false);
    world.advance(0.3f);
    EXPECT_FLOAT_EQ(image.fadeAlpha(), 1);
}

} // namespace
