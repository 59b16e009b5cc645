// Rewarded videos from the network's callback to the reward: the callbacks
// arrive on the networks' worker thread and are handled on the main thread;
// a watched video pays exactly once; and, end to end through the shipped
// scenes, the reward reaches the menus and the level controller.
#include "ads/AdmobrewardedInit.h"
#include "content/Content.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/play/UIManager.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "tests/ads/AdsFixture.h"

#include <gtest/gtest.h>

#include <thread>

using namespace ads_fixture;
using R = MyRewardedVideoAdsMediation;

namespace {

// A started run whose slot 3 offers one network's rewarded videos, with a
// listener on the reward event that notes the thread it was raised on.
struct RewardRun : AdsWorld {
    AdsSequence* sequencer = nullptr;
    std::vector<std::thread::id> grants;
    engine::ScopedConnection listener;

    explicit RewardRun(R network, const engine::SimulatedNetworkSettings& behaviour = quick()) {
        settings(SimulatedNetwork::UnityAds) = behaviour;
        settings(SimulatedNetwork::AdmobRewarded) = behaviour;
        sequencer = &addSequencer();
        sequencer->AdsIdsInit(ids());
        settle();
        sequencer->scenesArray[3].rewardedScene.RewardedVideoDetails = std::vector<R>{network};
        listener = AdsSequence::onRewardedVideoAdCompletedEvent.connect(
            [this] { grants.push_back(std::this_thread::get_id()); });
    }
    static engine::SimulatedNetworkSettings quick() {
        engine::SimulatedNetworkSettings s;
        s.loadDelaySeconds = 0;
        s.showSeconds = 0.2f;
        return s;
    }
    // Asks for a video and lets the viewer and the callbacks run their course.
    void watch() {
        sequencer->ShowRewardedAds(3);
        for (int i = 0; i < 60; ++i) {
            world.step();
            sim.waitForCallbacks();
        }
        settle();
    }
};

} // namespace

TEST(Rewards, AWatchedVideoPaysOnceOnTheMainThread) {
    struct Case {
        const char* what;
        R network;
        engine::ViewerAction viewer;
        bool repeated, lost;
        std::size_t grants;
    };
    using V = engine::ViewerAction;
    const Case cases[] = {
        {"Unity watched", R::UNITYADSREWARDEDVIDEO, V::WatchToEnd, false, false, 1},
        {"AdMob watched", R::ADMOBREWARDEDVIDEO, V::WatchToEnd, false, false, 1},
        {"Unity watched, every callback twice", R::UNITYADSREWARDEDVIDEO, V::WatchToEnd, true, false, 1},
        {"AdMob watched, every callback twice", R::ADMOBREWARDEDVIDEO, V::WatchToEnd, true, false, 1},
        {"Unity skipped", R::UNITYADSREWARDEDVIDEO, V::Skip, false, false, 0},
        {"AdMob skipped", R::ADMOBREWARDEDVIDEO, V::Skip, false, false, 0},
        {"Unity failed to play", R::UNITYADSREWARDEDVIDEO, V::FailToPlay, false, false, 0},
        {"AdMob failed to play", R::ADMOBREWARDEDVIDEO, V::FailToPlay, false, false, 0},
        {"AdMob's callbacks lost", R::ADMOBREWARDEDVIDEO, V::WatchToEnd, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto behaviour = RewardRun::quick();
        behaviour.viewer = c.viewer;
        behaviour.repeatCallbacks = c.repeated;
        RewardRun run(c.network, behaviour);
        run.settings(SimulatedNetwork::UnityAds).loseCallbacks = c.lost;
        run.settings(SimulatedNetwork::AdmobRewarded).loseCallbacks = c.lost;
        run.watch();
        EXPECT_TRUE(run.sequencer->runRewarded) << "a video was shown";
        ASSERT_EQ(run.grants.size(), c.grants);
        for (auto id : run.grants) EXPECT_EQ(id, std::this_thread::get_id()) << "granted on the main thread";
        EXPECT_NE(run.sim.callbackThreadId(), std::this_thread::get_id())
            << "the network called back from its own thread";
        // A completion that arrives after the video paid, was skipped or
        // failed pays nothing; one whose video never reported may pay it once.
        run.sequencer->grantReward(run.sequencer->lastRewardRequest());
        run.sequencer->grantReward(run.sequencer->lastRewardRequest());
        EXPECT_EQ(run.grants.size(), c.lost ? 1u : c.grants);
    }
}

TEST(Rewards, EachWatchedVideoPaysOnce) {
    RewardRun run(R::UNITYADSREWARDEDVIDEO);
    for (int video = 1; video <= 3; ++video) {
        run.watch();
        EXPECT_EQ(run.grants.size(), static_cast<std::size_t>(video));
    }
}

// A second request while a video is up shows nothing or ends at once; the
// reward the first one owes stays its own and is paid when it is watched.
TEST(Rewards, ASecondRequestWhileAVideoIsUpLeavesTheFirstOneItsReward) {
    struct Case {
        const char* what;
        std::vector<R> list;
    };
    const Case cases[] = {
        {"Unity up, the second request reaches AdMob", {R::UNITYADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO}},
        {"AdMob up, the second request reaches AdMob again", {R::ADMOBREWARDEDVIDEO}},
        {"AdMob up, the second request reaches Unity", {R::ADMOBREWARDEDVIDEO, R::UNITYADSREWARDEDVIDEO}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto behaviour = RewardRun::quick();
        behaviour.showSeconds = 1;
        RewardRun run(c.list.front(), behaviour);
        run.sequencer->scenesArray[3].rewardedScene.RewardedVideoDetails = c.list;
        run.sequencer->ShowRewardedAds(3);
        run.settle(); // the first video is up, and its network has loaded the next
        ASSERT_NE(run.sim.overlay(), nullptr);
        run.sequencer->ShowRewardedAds(3);
        run.watch();
        EXPECT_EQ(run.sim.overlay(), nullptr);
        EXPECT_EQ(run.grants.size(), 1u) << "the first video, watched to the end, pays once";
        run.watch();
        EXPECT_EQ(run.grants.size(), 2u) << "and the next request is served as before";
    }
}

// The SDK's rewarded-video object is one for the run and its handlers add
// up: a start-up run again must not make one video pay twice.
TEST(Rewards, RewardHandlersAreRegisteredOnceHoweverOftenTheNetworkStarts) {
    RewardRun run(R::ADMOBREWARDEDVIDEO);
    run.settings(SimulatedNetwork::AdmobRewarded).repeatCallbacks = false;
    for (int start = 0; start < 3; ++start) run.sequencer->admobrewarded->initialize("unit-1");
    run.settle();
    run.world.log().clear();
    run.sequencer->ShowRewardedAds(3);
    for (int i = 0; i < 60; ++i) {
        run.world.step();
        run.sim.waitForCallbacks();
    }
    run.settle();
    EXPECT_EQ(run.grants.size(), 1u);
    EXPECT_EQ(run.world.log().count("HandlerewardedOpened event received"), 1u) << "one handler per callback";
    EXPECT_EQ(run.world.log().count("Rewarded video: a completion with no reward owed is ignored"), 0u)
        << "no second handler tried to pay";
}

namespace {

// The game as shipped, started at its first scene, whose reader fetches the
// configuration shipped in content/ through the real download path.
struct ShippedGame : ::testing::Test, AdsWorld {
    void SetUp() override {
        GameManager::countLevelFail = 0;
        content::registerContent(engine());
        settings(SimulatedNetwork::UnityAds).showSeconds = 0.5f;
        settings(SimulatedNetwork::AdmobRewarded).showSeconds = 0.5f;
        // Reloading the first scene three times brings three readers and
        // three sequencers; one of each kind stays and starts the networks once.
        for (int load = 0; load < 3; ++load) {
            ASSERT_TRUE(engine().scenes().loadImmediately("MainMenu"));
            ASSERT_TRUE(waitFor([&] {
                auto* reader = engine().findObjectOfType<Reader>();
                return reader && reader->finished();
            }));
            settle();
        }
        ASSERT_NE(AdsSequence::instance, nullptr);
        ASSERT_EQ(AdsSequence::instance->networkStarts(), 1);
        ASSERT_EQ(AdsSequence::instance->scenesArray[3].rewardedScene.RewardedVideoDetails,
                  (std::vector<R>{R::UNITYADSREWARDEDVIDEO, R::ADMOBREWARDEDVIDEO}));
    }
    bool click(const std::string& name) {
        auto* object = engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    void startLevel() {
        ASSERT_TRUE(engine().scenes().load("MainScene"));
        world.step(3);
        ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
        world.step(2);
    }
    // Until the viewer has watched the video and its callbacks are handled.
    void watchTheVideo() {
        ASSERT_NE(sim.overlay(), nullptr) << "a video is showing";
        for (int i = 0; i < 90 && sim.overlay(); ++i) {
            world.step();
            sim.waitForCallbacks();
        }
        settle();
    }
};

} // namespace

TEST_F(ShippedGame, AWatchedVideoGrantsDoubleCashSkipLevelAndRockets) {
    struct Case {
        const char* what;
        std::function<void()> reachAndAsk;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"double cash",
         [&] {
             startLevel();
             for (int i = 0; i < GameManager::ins->levels[0].targets; ++i) GameManager::ins->OnEnemyDead();
             ASSERT_TRUE(world.stepUntil([&] { return engine().find("pnlSuccess") != nullptr; }, 10));
             world.step(2);
             ASSERT_EQ(GlobalValue::Cash(engine()), 100 * GameManager::ins->levels[0].targets);
             ASSERT_TRUE(click("btn2xCoins"));
         },
         [&] { EXPECT_EQ(GlobalValue::Cash(engine()), 200 * GameManager::ins->levels[0].targets); }},
        {"skip level",
         [&] {
             GameManager::countLevelFail = 2;
             startLevel();
             GameManager::ins->OnPlayerDead();
             ASSERT_TRUE(world.stepUntil([&] { return engine().find("btnSkipLevel") != nullptr; }, 10));
             ASSERT_TRUE(click("btnSkipLevel"));
         },
         [&] {
             EXPECT_TRUE(world.log().contains("onLevelSkip"));
             EXPECT_EQ(GameManager::countLevelFail, 0);
             EXPECT_EQ(world.prefs().getInt("CurrentLevel", 0), 2) << "the next level is played";
         }},
        {"three guided rockets",
         [&] {
             startLevel();
             GameManager::ins->WatchVideoRockets();
         },
         [&] { EXPECT_EQ(GlobalValue::SeekerRockets(engine()), GlobalValue::defaultSeekerRockets + 3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world.prefs().setInt("coins", 0);
        world.prefs().setInt("SeekerRockets", GlobalValue::defaultSeekerRockets);
        world.prefs().setInt("CurrentLevel", 1); // a skip moves on to the next level
        world.log().clear();
        c.reachAndAsk();
        watchTheVideo();
        c.check();
        EXPECT_EQ(world.log().count("onCoins2X") + world.log().count("onLevelSkip") +
                      world.log().count("Rewarded video: a completion"),
                  c.what == std::string("three guided rockets") ? 0u : 1u);
    }
}
