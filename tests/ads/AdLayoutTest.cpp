// Where the ads go on the screens of the shipped game, as rectangles on
// windows of 16:9, 16:10 and 4:3: the pause screen's square banner and
// native card beside the pause panel and clear of the HUD (at its largest
// scale too), neither of them over a screen opened from the pause panel,
// and a rewarded video's "Reward earned" clear of its close button.
#include "content/Content.h"
#include "content/HudScale.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace ads_fixture;
using engine::ScreenRect;

namespace engine {
// Lets a failed check print a rectangle as "(50, 230) 250x250". It sits in ScreenRect's own
// namespace so that gtest finds it by argument-dependent lookup.
inline std::ostream& operator<<(std::ostream& out, const ScreenRect& r) {
    return out << "(" << r.x << ", " << r.y << ") " << r.width << "x" << r.height;
}
} // namespace engine

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning x
// 0 to 100 is clear of one that starts at 100.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

// Half a pixel of slack on each side absorbs rounding: on a 1280 wide window a right edge at
// 1280.4 passes and one at 1280.6 fails.
bool inside(const ScreenRect& r, engine::Vec2 screen) {
    return r.x >= -0.5f && r.y >= -0.5f && r.max().x <= screen.x + 0.5f && r.max().y <= screen.y + 0.5f;
}

// The shipped game on a window of the given size, its ads configured from
// the shipped document, in a level past its mission card.
struct GameOnScreen : AdsWorld {
    engine::NullVideoBackend video;

    explicit GameOnScreen(engine::Vec2 screen) : video(screen) {
        engine().setVideo(&video);
        // This count is static, so a game built earlier in the same process would pass its
        // failures on to this one.
        GameManager::countLevelFail = 0;
        content::registerContent(engine());
        engine().scenes().loadImmediately("MainMenu");
        // The reader is looked up afresh on each pass, so the wait also covers the frames before
        // one exists. Real time has to pass here, because the document is read outside the frame
        // loop.
        waitFor([&] {
            auto* reader = engine().findObjectOfType<Reader>();
            return reader && reader->finished();
        });
        settle();
        engine().scenes().load("MainScene");
        world.step(3);
        // The condition does the work itself: click() returns false until the mission card's
        // button can be pressed, and the pass that returns true has pressed it.
        world.stepUntil([&] { return click("btnOk"); }, 30);
        world.step(2);
    }
    // A missing object, an object without a Button and a button that refuses the click all give
    // false, so callers can poll with it as well as assert on it.
    bool click(const std::string& name) {
        auto* object = engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    // With a child given, the rectangle is that of the child found below the named object. A
    // missing one is reported by EXPECT, since gtest's ASSERT cannot be used in a function that
    // returns a value; the empty rectangle only lets the caller carry on.
    ScreenRect rectOf(const std::string& name, const std::string& child = "") {
        engine::GameObject* object = engine().find(name);
        if (object && !child.empty()) {
            engine::Transform* found = object->transform().find(child);
            object = found ? &found->gameObject() : nullptr;
        }
        auto* rect = object ? object->getComponent<engine::RectTransform>() : nullptr;
        EXPECT_NE(rect, nullptr) << name << " " << child;
        return rect ? rect->screenRect() : ScreenRect{};
    }
    // A panel that exists but is switched off, itself or through a parent, counts as not shown.
    bool nativeShown() {
        auto* panel = engine().find("AdmobNativePanel");
        return panel && panel->activeInHierarchy();
    }
};

struct Shape {
    const char* name;
    engine::Vec2 size;
};
// The last entry is the first one scaled by 1.5 (1280 to 1920, 720 to 1080), so a layout that
// depends on pixel size and not on shape shows up.
const Shape shapes[] = {
    {"16:9", {1280, 720}}, {"16:10", {1280, 800}}, {"4:3", {1024, 768}}, {"16:9 large", {1920, 1080}}};

} // namespace

TEST(AdLayout, ThePauseScreensAdsCoverNoPanelAndNoHud) {
    for (const Shape& shape : shapes)
        for (float hudScale : {1.0f, 1.5f}) {
            SCOPED_TRACE(std::string(shape.name) + ", HUD scale " + std::to_string(hudScale));
            // A new game for each pair of shape and scale, so no pause state or setting is left
            // from the pair before.
            GameOnScreen game(shape.size);
            ASSERT_NE(GameManager::ins, nullptr);
            game.world.prefs().setFloat("HudScale", hudScale); // the setting, as the settings screen writes it
            UIManager::ins->Pause();
            game.settle(6);
            // Checked before anything is measured: had the scale not been applied yet, the 1.5
            // round would only measure the 1.0 layout again.
            ASSERT_FLOAT_EQ(game.engine().findObjectOfType<content::HudScale>()->applied(), hudScale);
            ASSERT_EQ(game.sim.bannersShown(), 1);
            ASSERT_TRUE(game.nativeShown());
            const ScreenRect banner = game.rectOf("Ad Banner 250", "Banner");
            const ScreenRect card = game.rectOf("AdmobNativePanel", "Card");
            EXPECT_TRUE(inside(banner, shape.size)) << banner;
            EXPECT_TRUE(inside(card, shape.size)) << card;
            struct Covered {
                const char* object;
                const char* child;
            };
            // An empty child means the object's own rectangle; the pause panel is measured by its
            // "Box" instead.
            const Covered panels[] = {{"pnlPause", "Box"},  {"BaseLabel", ""},   {"imgHealth", ""}, {"btnPause", ""},
                                      {"TargetsLabel", ""}, {"txtRequired", ""}, {"txtTime", ""}};
            for (const Covered& p : panels) {
                const ScreenRect r = game.rectOf(p.object, p.child);
                EXPECT_FALSE(overlap(banner, r)) << "the banner " << banner << " over " << p.object << " " << r;
                EXPECT_FALSE(overlap(card, r)) << "the native card " << card << " over " << p.object << " " << r;
            }
        }
}

TEST(AdLayout, AScreenOpenedFromThePausePanelHasNoAdOverIt) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        GameOnScreen game(shape.size);
        UIManager::ins->Pause();
        game.settle(6);
        ASSERT_EQ(game.sim.bannersShown(), 1);
        struct Step {
            const char* button;
            bool adsShown;
        };
        // The order matters, as each button is on the screen the step before leads to. Closing the
        // controls lands on the settings, still without ads; only closing the settings returns to
        // the pause panel and its ads.
        const Step steps[] = {{"btnPauseSettings", false},
                              {"btnOpenControls", false},
                              {"btnCloseControls", false},
                              {"btnCloseSettings", true}};
        for (const Step& s : steps) {
            SCOPED_TRACE(s.button);
            ASSERT_TRUE(game.click(s.button));
            game.settle(6);
            EXPECT_EQ(game.sim.bannersShown(), s.adsShown ? 1 : 0);
            EXPECT_EQ(game.nativeShown(), s.adsShown);
        }
        UIManager::ins->Resume();
        game.settle();
        EXPECT_EQ(game.sim.bannersShown(), 0);
        EXPECT_FALSE(game.nativeShown());
    }
}

TEST(AdLayout, ARewardedVideosCountdownClearsItsCloseButton) {
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        GameOnScreen game(shape.size);
        // Keeps the ad up after its time has run out, so the finished caption and the close button
        // can be measured together.
        game.sim.autoDismiss = false;
        // Both rewarded networks get one second, so the 1.5 seconds advanced below run past the
        // end whichever of them shows the video.
        game.settings(SimulatedNetwork::UnityAds).showSeconds = 1;
        game.settings(SimulatedNetwork::AdmobRewarded).showSeconds = 1;
        AdsSequence::instance->ShowRewardedAds(3);
        ASSERT_NE(game.sim.overlay(), nullptr);
        game.world.advance(1.5f);
        auto* countdown = game.engine().find("Countdown");
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->getComponent<engine::Text>()->text, "Reward earned");
        const ScreenRect text = game.rectOf("Countdown");
        const ScreenRect close = game.rectOf("btnCloseAd");
        EXPECT_TRUE(game.engine().find("btnCloseAd")->activeInHierarchy());
        EXPECT_TRUE(inside(text, shape.size)) << text;
        EXPECT_FALSE(overlap(text, close)) << text << " under " << close;
        // With automatic dismissal off, the test has to close the ad itself before the game goes
        // away.
        game.sim.overlay()->closeAd();
        game.settle();
    }
}
