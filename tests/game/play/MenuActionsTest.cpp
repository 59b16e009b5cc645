// The menus' button actions and the turning of a watched rewarded video into
// the reward the player asked for.
#include "ads/AdsSequence.h"
#include "game/play/GameManager.h"
#include "game/progress/LevelManger.h"
#include "platform/core/GameSettings.h"
#include "platform/net/UrlOpener.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/play/MenuFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace menu_fixture;
using testing_support::TestWorld;
using Type = UIManager::WatchVideoType;

namespace {

// Starts each test in the main menu scene and writes the menus' static events and the instance's
// panel events into one list, so a test can check the order across both kinds. No settings asset,
// ad sequencer or progress store is set up here; tests that need one add it themselves.
struct MenuActions : ::testing::Test {
    // Declared before world and therefore destroyed after it, so an event raised while the world
    // is torn down still has a list to write to.
    std::vector<std::string> seen; // events in the order they were raised
    std::vector<ScopedConnection> listeners;
    TestWorld world;

    Engine& engine() { return world.engine(); }
    UIManager& ui() { return *UIManager::ins; }

    void SetUp() override {
        registerScenes(engine());
        ASSERT_TRUE(engine().scenes().loadImmediately("MainMenu"));
        world.step(); // the menus subscribe before their first frame
        record(UIManager::gameStart, "gameStart");
        record(UIManager::pause, "pause");
        record(UIManager::resume, "resume");
        record(UIManager::skipLevel, "skipLevel");
        record(UIManager::watchVideoCoin, "watchVideoCoin");
        record(UIManager::coin2x, "coin2x");
        record(UIManager::GetRockets, "GetRockets");
        // These events belong to the menus instance and carry their own names, unlike the static
        // ones above, which are given a name by hand.
        for (auto* e : {ui().EventBeforeStart.get(), ui().EventInstruction.get(), ui().EventGameStart.get(),
                        ui().EventGamePause.get(), ui().EventGameResume.get(), ui().EventGameOver.get(),
                        ui().EventLevelUp.get(), ui().EventLevelUpRate.get()})
            listeners.emplace_back(e->addListener([this, name = e->name()] { seen.push_back(name); }));
    }
    // The flag is static and would leak into the next test after one has set it.
    void TearDown() override { GameManager::levelUpInProgress = false; }

    void record(Event<>& event, std::string name) {
        listeners.emplace_back(event.connect([this, name] { seen.push_back(name); }));
    }
    // A load takes effect only at the end of a frame, hence the steps before the name is checked.
    // A failed ASSERT leaves only this helper, and the calling test runs on.
    void enterScene(const std::string& name) {
        ASSERT_TRUE(engine().scenes().load(name));
        world.step(2);
        ASSERT_EQ(engine().scenes().activeSceneName(), name);
    }
    // What the ad sequencer raises when a network reports the video watched to the end.
    static void videoWatched() { AdsSequence::onRewardedVideoAdCompletedEvent.invoke(); }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(MenuActions, PauseThenResumeDuringALevel) {
    enterScene("MainScene");
    ui().Pause();
    // Pausing slows time almost to a standstill but does not set it to zero, so a check for a
    // scale of exactly 0 would miss a paused game.
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.00099f);
    // The static event comes before the panel event, and Resume keeps the same order. Ok, tested
    // next, raises its panel event first.
    EXPECT_EQ(seen, (Strings{"pause", "EventGamePause"}));
    world.advance(1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.00099f);

    ui().Resume();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(seen, (Strings{"pause", "EventGamePause", "resume", "EventGameResume"}));
}

TEST_F(MenuActions, OkStartsPlay) {
    ui().Ok();
    EXPECT_EQ(seen, (Strings{"EventGameStart", "gameStart"}));
}

// Which actions click: all but ButtonSound's own callers-of-nothing (Ok, the
// volume sliders and the reward grant); the video shortcuts click once.
TEST_F(MenuActions, ButtonSoundPlaysOncePerClickingAction) {
    struct Row {
        const char* action;
        std::function<void(UIManager&)> run;
        std::size_t clicks;
    };
    const Row rows[] = {
        {"ButtonSound", [](UIManager& u) { u.ButtonSound(); }, 1},
        {"MM_PlayLevel", [](UIManager& u) { u.MM_PlayLevel(); }, 1},
        {"More", [](UIManager& u) { u.More(); }, 1},
        {"MainMenu", [](UIManager& u) { u.MainMenu(); }, 1},
        {"Pause", [](UIManager& u) { u.Pause(); }, 1},
        {"Resume", [](UIManager& u) { u.Resume(); }, 1},
        {"Restart", [](UIManager& u) { u.Restart(); }, 1},
        {"NextLevel", [](UIManager& u) { u.NextLevel(); }, 1},
        {"Coin2XWatchVideo", [](UIManager& u) { u.Coin2XWatchVideo(); }, 1},
        {"SkipLevel", [](UIManager& u) { u.SkipLevel(); }, 1},
        {"WatchRewardedVideo", [](UIManager& u) { u.WatchRewardedVideo(Type::Rockets); }, 1},
        {"CloseNativeRate", [](UIManager& u) { u.CloseNativeRate(); }, 1},
        {"Exit", [](UIManager& u) { u.Exit(); }, 1},
        {"Ok", [](UIManager& u) { u.Ok(); }, 0},
        {"ChangeMusisVolume", [](UIManager& u) { u.ChangeMusisVolume(); }, 0},
        {"ChangeSoundVolume", [](UIManager& u) { u.ChangeSoundVolume(); }, 0},
        {"onRewardedVideoCompleted", [](UIManager& u) { u.onRewardedVideoCompleted(); }, 0},
    };
    std::vector<std::string> opened;
    // Stands in for the real launcher so that More opens no browser during the test; returning
    // true reports success.
    engine().system<UrlOpener>().setLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // No frame runs in between: the loads some actions ask for stay pending,
    // and the clicks pile up on the one sound player.
    for (const Row& row : rows) {
        // Clicks are compared as a difference because the click clip lasts 30 seconds, so those of
        // earlier rows are still sounding and still counted.
        const std::size_t before = buttonSounds(engine());
        row.run(ui());
        EXPECT_EQ(buttonSounds(engine()) - before, row.clicks) << row.action;
    }
}

// Only a stored value above zero counts as done; an absent key, 0 and -1 all lead to the tutorial.
// The menus survive each load, so the same instance can be asked again from whatever scene the row
// before left open.
TEST_F(MenuActions, PlayOpensTheTutorialUntilItIsDone) {
    struct Row {
        std::optional<int> tutorial; // the stored "Tutorial", if any
        const char* scene;
    };
    const Row rows[] = {
        {std::nullopt, "Tutorial"}, {0, "Tutorial"}, {-1, "Tutorial"}, {1, "LevelSelection"}, {2, "LevelSelection"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tutorial ? std::to_string(*row.tutorial) : "absent");
        // The key is deleted for the absent case, so that a value stored earlier cannot stand in
        // for it.
        if (row.tutorial) world.prefs().setInt("Tutorial", *row.tutorial);
        else world.prefs().deleteKey("Tutorial");
        ui().MM_PlayLevel();
        world.step();
        EXPECT_EQ(engine().scenes().activeSceneName(), row.scene);
    }
}

TEST_F(MenuActions, MainMenuRestartAndExit) {
    enterScene("MainScene");
    // The reference turns empty once its object is destroyed. That tells a rebuilt scene from one
    // left alone, since both have the same name and an object called level.
    Ref<GameObject> level(engine().find("level"));
    ui().Restart();
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainScene");
    EXPECT_FALSE(level) << "the scene was built again";
    EXPECT_NE(engine().find("level"), nullptr);

    ui().MainMenu();
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneIndex(), 0);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");

    EXPECT_FALSE(engine().quitRequested());
    ui().Exit();
    EXPECT_TRUE(engine().quitRequested());
}

TEST_F(MenuActions, NextLevelRecordsThreeStarsAndShowsTheLevelSelection) {
    auto& storeObject = engine().createObject("LevelManger");
    // The object is inactive while the component is added, so TotalLevels is in place before the
    // component comes to life on activation.
    storeObject.setActive(false);
    auto& store = storeObject.addComponent<LevelManger>();
    store.TotalLevels = 3;
    storeObject.setActive(true);
    world.prefs().setInt("Complete", 1);
    enterScene("MainScene");
    ASSERT_TRUE(ui().rootGameplay->activeSelf());

    ui().NextLevel();
    // The gameplay root goes at once, before the frame that carries out the load.
    EXPECT_FALSE(ui().rootGameplay->activeSelf());
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection") << "not the reload the store asked for";
    // Both lists are dereferenced next, so the test has to stop here if either is missing. With
    // Complete stored as 1, the stars are expected at index 0 and the unlocked level at index 1.
    ASSERT_TRUE(LevelManger::ins->Stars && LevelManger::ins->Levels);
    EXPECT_EQ((*LevelManger::ins->Stars)[0], 3);
    EXPECT_TRUE((*LevelManger::ins->Levels)[1]) << "the next level is unlocked";
}

// A missing store costs only the saved progress: it is logged, and the change of scene goes ahead.
TEST_F(MenuActions, NextLevelWithoutAProgressStoreStillLeavesForTheLevelSelection) {
    enterScene("MainScene");
    ui().NextLevel();
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection");
    EXPECT_TRUE(world.log().contains("no level progress store"));
}

// Each kind of request, then the video watched to the end, then a second
// completion with no new request: the same reward is granted again.
TEST_F(MenuActions, RewardsOfEachVideoKind) {
    struct Row {
        const char* request;
        std::function<void(UIManager&)> ask;
        const char* event;
        const char* logLine;
    };
    // The first row has to stay first. A request is remembered until the next one, so the default
    // reward, coins, can be seen only before anything has been asked for.
    const Row rows[] = {
        {"nothing since creation", [](UIManager&) {}, "watchVideoCoin", "Coin"},
        {"SkipLevel()", [](UIManager& u) { u.SkipLevel(); }, "skipLevel", "SkipLevel"},
        {"Coin2XWatchVideo()", [](UIManager& u) { u.Coin2XWatchVideo(); }, "coin2x", "Coin2X"},
        {"Rockets", [](UIManager& u) { u.WatchRewardedVideo(Type::Rockets); }, "GetRockets", "GetRockets"},
        {"Coins", [](UIManager& u) { u.WatchRewardedVideo(Type::Coins); }, "watchVideoCoin", "Coin"},
    };
    // Starts as true so that the final check also fails if coin2x is never raised.
    bool buttonShownAtCoin2X = true;
    listeners.emplace_back(UIManager::coin2x.connect([&] { buttonShownAtCoin2X = ui().btn2xCoins->activeSelf(); }));

    // A main menu entered again brings a copy that must not grant rewards too.
    enterScene("MainMenu");
    // Going through the main menu and on to gameplay leaves time for the extra copy to be removed.
    // If it still listened, each completed video would add two events and break the exact
    // comparison below.
    enterScene("MainScene");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.request);
        row.ask(ui());
        seen.clear();
        // Asking without an ad sequencer writes a line of its own, which would spoil the exact
        // match of the log lines.
        world.log().clear();
        videoWatched();
        EXPECT_EQ(seen, (Strings{row.event}));
        EXPECT_EQ(world.log().lines(), (Strings{row.logLine, "Sample: Event received : Rewarded Videos Complete"}));
        videoWatched();
        EXPECT_EQ(seen, (Strings{row.event, row.event})) << "granted again without a new request";
    }
    EXPECT_FALSE(buttonShownAtCoin2X) << "the double-cash button is hidden before coin2x is raised";
}

TEST_F(MenuActions, OutOfRangeRewardKindIsRejected) {
    // A value outside the listed kinds is accepted when asked for and rejected only when the video
    // completes: one error is logged, no event is raised, and the usual completion line is left
    // out.
    ui().WatchRewardedVideo(static_cast<Type>(7));
    world.log().clear();
    videoWatched();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(world.log().errors().size(), 1u);
    EXPECT_FALSE(world.log().contains("Rewarded Videos Complete"));
}

TEST_F(MenuActions, RewardedVideoRequestWithoutASequencerIsLogged) {
    // Without a sequencer the request is logged and nothing else happens.
    ui().SkipLevel();
    // The kind is stored even though no video can be shown, so a later completion would grant this
    // reward.
    EXPECT_EQ(ui().watchVideoType, Type::SkipLevel);
    EXPECT_TRUE(world.log().contains("No ad sequencer"));
}

TEST_F(MenuActions, CloseNativeRateRaisesTheSuccessPanelOnlyDuringASuccessEnding) {
    // Outside a success ending, closing the rating panel raises nothing. The flag is then set by
    // hand, which stands in for a level that has been won.
    ui().CloseNativeRate();
    EXPECT_TRUE(seen.empty());
    GameManager::levelUpInProgress = true;
    ui().CloseNativeRate();
    EXPECT_EQ(seen, (Strings{"EventLevelUp"}));
}

// The volume follows the slider in every scene of the run; that the shipped
// settings screen keeps it for the next start is the content tests' part.
TEST(MenuVolumes, MusicVolumeFollowsTheSliderAcrossScenes) {
    // Uses its own world because the fixture loads the main menu during setup, and here the
    // settings asset must exist before the menus are created and read it.
    TestWorld run;
    {
        registerScenes(run.engine());
        auto asset = run.engine().resources().emplace<GameSettings>(GameSettings::resourceName);
        run.engine().scenes().loadImmediately("MainMenu");
        run.step();
        run.engine().scenes().load("MainScene"); // its music entry plays at volume 0.5
        run.step(3);
        auto* music = run.engine().find("Music");
        ASSERT_NE(music, nullptr);
        // The value comes from the asset's default, not from the 0.5 the test scene gives the
        // slider.
        EXPECT_FLOAT_EQ(UIManager::ins->musicSlider->value(), 0.7f);

        UIManager::ins->musicSlider->setValue(0.2f);
        UIManager::ins->ChangeMusisVolume();
        EXPECT_FLOAT_EQ(asset->MusicVolume, 0.2f);
        // The heard volume is the entry's own volume times the slider: 0.5 times 0.2 is 0.1.
        EXPECT_FLOAT_EQ(music->getComponent<AudioSource>()->volume(), 0.5f * 0.2f);

        // This scene has no sound player, so the next MainScene builds its music anew at 0.5.
        // Reading 0.1 there shows that the stored setting is applied to new music as well, without
        // the slider being moved again.
        run.engine().scenes().load("LevelSelection");
        run.step();
        run.engine().scenes().load("MainScene");
        run.step(3);
        EXPECT_FLOAT_EQ(asset->MusicVolume, 0.2f) << "kept across scenes";
        EXPECT_FLOAT_EQ(run.engine().find("Music")->getComponent<AudioSource>()->volume(), 0.1f);

        UIManager::ins->soundSlider->setValue(0.3f);
        UIManager::ins->ChangeSoundVolume();
        EXPECT_FLOAT_EQ(asset->SFXVolume, 0.3f);
    }
}

TEST_F(MenuActions, VolumeSlidersWithoutTheAssetOrTheMusic) {
    // This world has no settings asset: the music object alone follows.
    ASSERT_EQ(ui().settings, nullptr);
    enterScene("MainScene");
    ui().musicSlider->setValue(0.4f);
    ui().ChangeMusisVolume();
    // Without an asset the slider value still reaches the playing music: 0.5 times 0.4 gives 0.2.
    EXPECT_FLOAT_EQ(engine().find("Music")->getComponent<AudioSource>()->volume(), 0.5f * 0.4f);
    ui().soundSlider->setValue(0.1f);
    ui().ChangeSoundVolume(); // nothing to change, nothing to break

    // No music object: the slider still updates the asset.
    auto asset = engine().resources().emplace<GameSettings>(GameSettings::resourceName);
    // Assigned by hand, because the menus were created before this asset existed.
    ui().settings = asset;
    // This scene creates only a plain content object, so no music is left to follow the slider.
    enterScene("LevelSelection");
    ui().musicSlider->setValue(0.6f);
    ui().ChangeMusisVolume();
    EXPECT_FLOAT_EQ(asset->MusicVolume, 0.6f);
}

TEST_F(MenuActions, MoreOpensTheDeveloperPageOnTheConfiguredHost) {
    struct Row {
        const char* host;
        const char* url; // empty: nothing opened
    };
    // A host is used only if it is a bare name with an optional numeric port, and the port is kept
    // in the address. An empty host, a scheme, a path, a user part, spaces, a leading hyphen, or
    // an empty or non-numeric port means that nothing is opened.
    const Row rows[] = {
        {"play.google.com", "https://play.google.com/store/apps/developer?id=Orvatek+Studio"},
        {"store.example:8443", "https://store.example:8443/store/apps/developer?id=Orvatek+Studio"},
        {"", ""},
        {"evil.example/phish?x=", ""},
        {"https://play.google.com", ""},
        {"play.google.com@evil.example", ""},
        {"play google com", ""},
        {"-play.google.com", ""},
        {"store.example:", ""},
        {"store.example:80x", ""},
    };
    std::vector<std::string> opened;
    engine().system<UrlOpener>().setLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const Row& row : rows) {
        SCOPED_TRACE(row.host);
        // Cleared for each row, so that a refused host is compared with an empty list and not with
        // the address opened before it.
        opened.clear();
        ui().storeHost = row.host;
        ui().More();
        // Looks at the first character of the expected address: an empty string means that no
        // launch at all is expected, not a launch with an empty address.
        EXPECT_EQ(opened, *row.url ? Strings{row.url} : Strings{});
    }
}
