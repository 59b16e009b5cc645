// A full-screen ad stops the game under it, as a phone stops an app an ad
// covers: in a level and in the tutorial, across an interstitial and a
// rewarded video, the clocks and the time scale stand still, the sounds
// wait, and no key or pad button reaches the game or its menus.

#include "content/Content.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "game/player/rocket.h"
#include "game/player/weaponselector.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/SimulatedAdNetworks.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/controls/PointerLock.h"
#include "platform/core/SceneManager.h"
#include "tests/content/LevelFixture.h"

#include <ostream>

namespace {

using engine::Key;
using engine::PadButton;

struct AdCase {
    const char* name;
    bool rewarded;
    bool inLevel; // else the tutorial
};

std::ostream& operator<<(std::ostream& out, const AdCase& c) { return out << c.name; }

class AdPause : public LevelFixture, public testing::WithParamInterface<AdCase> {
protected:
    engine::SimulatedAdNetworks& networks() { return world.engine().system<engine::SimulatedAdNetworks>(); }

    void open() {
        if (GetParam().inLevel) {
            play(2);
        } else {
            ASSERT_TRUE(world.engine().scenes().loadImmediately("Tutorial"));
        }
        world.advance(1);
    }

    bool watched = false;
    bool ended = false;
    void showAd() {
        networks().autoDismiss = false;
        networks().settings(engine::SimulatedNetwork::UnityAds).showSeconds = 3;
        ASSERT_TRUE(networks().showFullScreen(engine::SimulatedNetwork::UnityAds, GetParam().rewarded, [this](bool w) {
            ended = true;
            watched = w;
        }));
    }

    // Keys and buttons a player might press under the ad: fire, the wheel,
    // pause, jump, Enter and the arrows of the menus, and the pad's.
    void pressEverything() {
        for (Key k : {Key::LeftCtrl, Key::Tab, Key::P, Key::Space, Key::Return, Key::Down, Key::F, Key::G, Key::W})
            world.tapKey(k);
        for (PadButton b : {PadButton::A, PadButton::Start, PadButton::Y, PadButton::DpadDown}) world.tapPad(b);
    }
};

TEST_P(AdPause, TheGameUnderTheAdStandsStill) {
    open();
    if (HasFatalFailure()) return;
    auto& music = world.create("Ambience").addComponent<engine::AudioSource>();
    music.setClip(engine::synth::musicLoop());
    music.setLoop(true);
    music.play();
    world.step();

    const float gameTime = world.time().time, sinceLoad = world.time().timeSinceLevelLoad;
    const float timeScale = world.time().timeScale;
    const float clock = GetParam().inLevel ? GameManager::ins->myTimer : 0;
    const std::string sceneName = world.engine().scenes().activeSceneName();
    showAd();
    world.step();
    EXPECT_TRUE(music.isPaused());
    world.advance(1);
    pressEverything();
    world.advance(1.5f);

    EXPECT_FALSE(ended) << "the ad is still up";
    EXPECT_FLOAT_EQ(world.time().time, gameTime);
    EXPECT_FLOAT_EQ(world.time().timeSinceLevelLoad, sinceLoad);
    EXPECT_FLOAT_EQ(world.time().timeScale, timeScale) << "no pause, no slow motion under the ad";
    EXPECT_EQ(world.engine().scenes().activeSceneName(), sceneName);
    if (GetParam().inLevel) {
        EXPECT_FLOAT_EQ(GameManager::ins->myTimer, clock) << "the level's clock stood still";
        EXPECT_TRUE(world.engine().findObjectsOfType<rocket>().empty()) << "no shot under the ad";
        EXPECT_FALSE(GameManager::ins->WpHandler->inventoryOn) << "no wheel under the ad";
    } else {
        auto* tutorial = world.engine().findObjectOfType<TutorialManager>();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(tutorial->counter, 0) << "NEXT was not pressed under the ad";
    }

    // Closed, the game goes on from where it stood.
    world.advance(1);
    engine::AdOverlay* overlay = networks().overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_TRUE(overlay->closeButton()->gameObject().activeSelf());
    world.tapKey(Key::Escape);
    world.step();
    EXPECT_TRUE(ended);
    EXPECT_TRUE(watched) << "seen to its end";
    EXPECT_EQ(networks().overlay(), nullptr);
    EXPECT_TRUE(music.isPlaying());
    world.advance(1);
    EXPECT_GT(world.time().time, gameTime + 0.5f);
    if (GetParam().inLevel) {
        EXPECT_LT(GameManager::ins->myTimer, clock - 0.5f) << "and the clock runs again";
    }
}

// The ad frees the mouse for its buttons; closed, it gives the mouse look
// back with the game, as a resumed pause does.
TEST_P(AdPause, TheMouseLookComesBackWithTheGame) {
    open();
    if (HasFatalFailure()) return;
    auto* lock = world.engine().findObjectOfType<engine::PointerLock>();
    ASSERT_NE(lock, nullptr);
    lock->setLocked(true);
    world.step();
    showAd();
    world.step();
    EXPECT_FALSE(world.engine().rawInput().pointerLocked) << "the ad's buttons need the cursor";
    world.advance(4);
    world.tapKey(Key::Escape); // closes it, once it may be closed
    world.step();
    ASSERT_TRUE(ended);
    EXPECT_TRUE(world.engine().rawInput().pointerLocked);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdPause,
                         testing::Values(AdCase{"InterstitialInALevel", false, true},
                                         AdCase{"RewardedVideoInALevel", true, true},
                                         AdCase{"InterstitialInTheTutorial", false, false},
                                         AdCase{"RewardedVideoInTheTutorial", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
