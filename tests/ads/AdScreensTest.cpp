// The ads as a player sees them, drawn by the windowed renderer (offscreen
// SDL driver) over the shipped game: an interstitial, a rewarded video with
// its countdown, the square banner with the native panel over the pause
// screen, and the top banner. With BRASMOOR_AD_SCREENSHOTS set the pictures
// are written there (the README's come from this test).
#include "content/Content.h"
#include "game/play/UIManager.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/ads/AdsFixture.h"
#include "tests/platform/backend/ScreenshotSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ads_fixture;
using backend_test::Picture;
using backend_test::Rgb;

namespace {

// Each test gets its own engine, window and preferences, brought by SetUp to the loaded main menu
// with the networks started once. A test then drives the game, runs frames through settle() and
// judges the pixels of a saved screenshot. The engine works on raw pointers to the window and the
// preferences, which the fixture owns, and sim points into the engine, so it is valid only until
// TearDown resets the engine.
struct AdScreens : ::testing::Test {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::SdlVideoBackend> window;
    std::unique_ptr<engine::Engine> engine;
    engine::SimulatedAdNetworks* sim = nullptr;

    void SetUp() override {
        // These flags are static and outlive a test, so a video marked as loaded by an earlier
        // test would still count here.
        adAvailable::UnityRewardLoaded = adAvailable::AdmobRewardLoaded = false;
        // SDL chooses its video driver when video starts, so this has to be set before the window
        // is created.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowConfig config;
        config.title = "Brasmoor ads";
        config.vsync = false;
        config.readBack = true;
        window = engine::SdlVideoBackend::create(config);
        ASSERT_TRUE(window) << "no offscreen window";
        prefs = engine::PrefsStore::open(dir / "prefs.sqlite");
        engine = std::make_unique<engine::Engine>(engine::EngineConfig{1, dir.path(), 0.02f});
        engine->setVideo(window.get());
        engine->setPrefs(prefs.get());
        sim = &engine->system<engine::SimulatedAdNetworks>();
        engine::SimulatedNetworkSettings s;
        s.loadDelaySeconds = 0;
        s.showSeconds = 5;
        sim->setAllSettings(s);
        sim->autoDismiss = false; // the ads stay until the test has looked
        content::registerContent(*engine);
        ASSERT_TRUE(engine->scenes().loadImmediately("MainMenu"));
        // One settle() runs four frames, so this waits for at most 120 frames, two seconds of game
        // time, and stops as soon as the networks have started.
        for (int i = 0; i < 30 && !(AdsSequence::instance && AdsSequence::instance->networkStarts()); ++i) settle();
        ASSERT_EQ(AdsSequence::instance->networkStarts(), 1);
    }
    void TearDown() override {
        engine.reset(); // before the window it draws into
        window.reset();
    }

    // Runs one frame more than asked: each wait lets the worker thread deliver its callbacks, and
    // the last frame handles what the final wait brought in. Game time moves on as well, by 4/60 s
    // for the default.
    void settle(int frames = 3) {
        for (int i = 0; i < frames; ++i) {
            engine->frame(1.0f / 60);
            sim->waitForCallbacks();
        }
        engine->frame(1.0f / 60);
    }
    // A missing object, an object without a button and a refused click all give false, so a caller
    // can repeat this every frame until the screen is there.
    bool click(const std::string& name) {
        auto* object = engine->find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    Picture shot(const std::string& name) {
        const char* out = std::getenv("BRASMOOR_AD_SCREENSHOTS");
        const auto file = (out && *out ? std::filesystem::path(out) : dir.path()) / ("ad-" + name + ".png");
        EXPECT_TRUE(window->saveScreenshot(file));
        return Picture::load(file);
    }
};

// The overlay's backdrop, as drawn.
const Rgb overlayBackdrop{5, 5, 10};

} // namespace

TEST_F(AdScreens, AnInterstitialCoversTheMenuUntilClosed) {
    ASSERT_TRUE(click("btnPlay")); // slot 0: AdMob first
    settle();
    ASSERT_NE(sim->overlay(), nullptr);
    const Picture p = shot("interstitial");
    ASSERT_EQ(p.width, 1280);
    EXPECT_LE(p.at(20, 700).distance(overlayBackdrop), 12) << p.at(20, 700);
    // The rectangle spans x 340 to 940, centred in the 1280 px width. Of its 192,000 pixels, fewer
    // than 19,200 may still match the backdrop.
    EXPECT_LT(p.count(340, 164, 600, 320, overlayBackdrop, 12), 600 * 320 / 10) << "the ad's picture covers its place";
    ASSERT_TRUE(sim->overlay()->closeButton()->click());
    settle();
    EXPECT_GT(shot("after-interstitial").at(20, 700).distance(overlayBackdrop), 12) << "the menu is back";
}

TEST_F(AdScreens, ARewardedVideoShowsItsCountdownAndSkip) {
    AdsSequence::instance->ShowRewardedAds(3);
    ASSERT_NE(sim->overlay(), nullptr);
    for (int i = 0; i < 120; ++i) engine->frame(1.0f / 60); // two seconds in
    EXPECT_EQ(engine->find("Countdown")->getComponent<engine::Text>()->text, "Reward in 3");
    const Picture p = shot("rewarded");
    EXPECT_LE(p.at(20, 700).distance(overlayBackdrop), 12);
    const Rgb skip = Rgb::of(engine::Color{0.35f, 0.35f, 0.40f, 1});
    EXPECT_GT(p.count(1280 - 200, 720 - 70, 160, 20, skip, 16), 100) << "the skip button";
    for (int i = 0; i < 240; ++i) engine->frame(1.0f / 60); // past the end
    EXPECT_EQ(engine->find("Countdown")->getComponent<engine::Text>()->text, "Reward earned");
    const Picture earned = shot("rewarded-earned");
    const Rgb close = Rgb::of(engine::Color{0.55f, 0.18f, 0.16f, 1});
    EXPECT_GT(earned.count(1280 - 68, 12, 56, 56, close, 16), 56 * 56 / 2) << "the close button";
    EXPECT_EQ(earned.count(1280 - 360, 14, 260, 44, close, 16), 0) << "the caption stays left of it";
}

TEST_F(AdScreens, ThePauseScreenCarriesTheSquareBannerAndTheNativePanel) {
    ASSERT_TRUE(engine->scenes().load("MainScene"));
    for (int i = 0; i < 300 && !click("btnOk"); ++i) engine->frame(1.0f / 60);
    settle();
    UIManager::ins->Pause();
    settle(6);
    ASSERT_NE(engine->find("Ad Banner 250"), nullptr);
    ASSERT_NE(engine->find("AdmobNativePanel"), nullptr);
    EXPECT_FALSE(engine->find("Heading")->getComponent<engine::Text>()->text.empty());
    EXPECT_TRUE(window->viewWasHeld()) << "the paused game's view is kept, the ads drawn anew over it";
    const Picture p = shot("banner-and-native");
    // The square banner's picture at (50, 230) to (300, 480), left of the pause box, over the dimmed game.
    EXPECT_GT(p.count(50, 230, 250, 250, Rgb{255, 242, 179}, 20), 200) << "the banner picture's bright disc";
    EXPECT_EQ(p.count(50, 0, 250, 230, Rgb{255, 242, 179}, 20), 0) << "nothing of it over the HUD's corner";
    // The native card right of the box, with its call to action at its foot.
    const Rgb accept = Rgb::of(engine::Color{0.22f, 0.60f, 0.33f, 1});
    EXPECT_GT(p.count(1280 - 340, 360 + 220 - 62, 320, 52, accept, 24), 500) << "the INSTALL button";

    UIManager::ins->Resume();
    settle();
    EXPECT_FALSE(window->viewWasHeld());
    EXPECT_EQ(engine->find("Ad Banner 250"), nullptr);
    EXPECT_EQ(engine->find("AdmobNativePanel"), nullptr) << "the panel hides on resume";
}

// SETTINGS over the pause panel hides the ads; back from it, the paused view
// is as it was under the pause panel's shade alone, and the ads are back.
TEST_F(AdScreens, BackFromSettingsThePauseScreenIsAsBefore) {
    ASSERT_TRUE(engine->scenes().load("MainScene"));
    for (int i = 0; i < 300 && !click("btnOk"); ++i) engine->frame(1.0f / 60);
    settle();
    UIManager::ins->Pause();
    settle(6);
    const Picture paused = shot("paused");
    ASSERT_TRUE(click("btnPauseSettings"));
    settle(6);
    EXPECT_EQ(engine->find("Ad Banner 250"), nullptr);
    const Picture settings = shot("settings-over-pause");
    EXPECT_EQ(settings.count(50, 230, 250, 250, Rgb{255, 242, 179}, 20), 0) << "no banner over the settings";
    ASSERT_TRUE(click("btnCloseSettings"));
    settle(6);
    ASSERT_NE(engine->find("Ad Banner 250"), nullptr);
    const Picture back = shot("back-from-settings");
    // The view round the panels: left of the banner, and below the card.
    for (const auto& [x, y] : {std::pair{20, 600}, std::pair{640, 650}, std::pair{1100, 660}})
        EXPECT_LE(back.at(x, y).distance(paused.at(x, y)), 4)
            << x << "," << y << ": " << back.at(x, y) << " against " << paused.at(x, y);
}

TEST_F(AdScreens, TheTopBannerSpansTheScreen) {
    AdsSequence::instance->ShowBannerAds(1);
    settle();
    ASSERT_NE(engine->find("Ad Banner Top"), nullptr);
    const Picture p = shot("top-banner");
    // Both points lie 10 px in from a side edge and halfway down the 90 px banner.
    const Rgb left = p.at(10, 45), right = p.at(1270, 45);
    EXPECT_LE(left.distance(right), 30) << "one picture stretched across: " << left << " " << right;
    EXPECT_GT(p.at(10, 45).distance(p.at(10, 140)), 20) << "the banner ends at 90 px";
}
