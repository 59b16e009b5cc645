// The controller's answers to the menus' game-wide events (start, pause,
// resume and the rewards of rewarded videos) and the rockets shop.
#include "ads/AdsSequence.h"
#include "game/progress/LevelManger.h"

#include "tests/game/play/PlayLevelScene.h"

using play_test::PlayLevel;
using play_test::Row;

TEST_F(PlayLevel, ShopOpensAtACrawlWithTheHudHidden) {
    start();
    gm->ShowBuyRockets();
    // The shop slows the game by setting the time scale, and closing it must bring the scale back
    // to 1 as well as the HUD.
    EXPECT_FLOAT_EQ(world.time().timeScale, GameManager::shopTimeScale);
    EXPECT_TRUE(pnlRockets->activeSelf());
    EXPECT_FALSE(hudShown());
    EXPECT_EQ(count("eventShow"), 1);

    gm->CloseBuyRockets();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(pnlRockets->activeSelf());
    EXPECT_TRUE(hudShown());
    EXPECT_EQ(count("eventClose"), 1);
}

// The comparison is strict: exactly 1000 is refused, while 1001 buys the rockets and leaves 1. A
// sale adds three rockets, 2 becoming 5, and closes the shop.
TEST_F(PlayLevel, RocketsAreSoldOnlyForMoreCashThanThePrice) {
    struct Case {
        int cash;
        bool sold;
    };
    for (const Case c : {Case{1000, false}, Case{1001, true}, Case{0, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.cash);
        // The cases share one fixture, so the store and the recorded events are emptied each time.
        // Otherwise the cash and the eventClose count would carry over from the case before.
        world.prefs().deleteAll();
        raised.clear();
        world.prefs().setInt("coins", c.cash);
        world.prefs().setInt("SeekerRockets", 2);
        start();
        gm->ShowBuyRockets();
        gm->BuyRockets();

        EXPECT_EQ(cash(), c.sold ? c.cash - 1000 : c.cash);
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), c.sold ? 5 : 2);
        EXPECT_EQ(pnlRockets->activeSelf(), !c.sold) << "a refused purchase leaves the shop open";
        EXPECT_FLOAT_EQ(world.time().timeScale, c.sold ? 1 : GameManager::shopTimeScale);
        EXPECT_EQ(count("eventClose"), c.sold ? 1 : 0);
        EXPECT_TRUE(played("ButtonSound"));
        // The purchase changes the store at once, but the rocket label is checked only after a
        // frame has refreshed the HUD.
        world.step();
        EXPECT_EQ(txtGuidedRpg->text, c.sold ? "5" : "2");
    }
}

TEST_F(PlayLevel, APriceFromSceneDataIsTheOneCharged) {
    configure = [](GameManager& g) { g.buyRocketPrice = 250; };
    // One more than the scene's price of 250 and far below the usual 1000, so the sale goes
    // through only if the scene's price is used, leaving 251 - 250 = 1.
    world.prefs().setInt("coins", 251);
    start();
    gm->BuyRockets();
    EXPECT_EQ(cash(), 1);
}

TEST_F(PlayLevel, RocketRewardAddsThreeAndClosesTheShopEvenIfClosedAlready) {
    for (bool closedMeanwhile : {false, true}) {
        SCOPED_TRACE(closedMeanwhile);
        world.prefs().setInt("SeekerRockets", 0);
        raised.clear();
        start();
        gm->ShowBuyRockets();
        gm->WatchVideoRockets();
        EXPECT_EQ(menus->watchVideoType, UIManager::WatchVideoType::Rockets);
        // The player may close the shop while the video runs, so the reward has to cope with a
        // panel that is already hidden.
        if (closedMeanwhile) gm->CloseBuyRockets();

        UIManager::GetRockets.invoke();
        EXPECT_TRUE(world.log().contains("OnGetRockets"));
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 3);
        EXPECT_FALSE(pnlRockets->activeSelf());
        EXPECT_FLOAT_EQ(world.time().timeScale, 1);
        EXPECT_TRUE(hudShown());
        // The reward closes the shop without asking whether it is open, so eventClose comes once
        // for the player's own close and once more for the reward.
        EXPECT_EQ(count("eventClose"), closedMeanwhile ? 2 : 1);
    }
}

TEST_F(PlayLevel, DoubleCashPaysTheLevelScoreASecondTime) {
    // Seven targets pay 700, so the 10 coins become 710 after the success ending. Doubling pays
    // another 700, for 1410, while the label shows the level's doubled score of 1400 and not the
    // balance.
    rows = {Row{.targets = 7}};
    world.prefs().setInt("coins", 10);
    start();
    destroyAllTargets();
    advanceGame(6.1f);
    ASSERT_EQ(cash(), 710);

    UIManager::coin2x.invoke();
    EXPECT_TRUE(world.log().contains("onCoins2X"));
    EXPECT_EQ(txtSuccessCash->text, "1400");
    EXPECT_EQ(cash(), 1410);
}

TEST_F(PlayLevel, GameStartRunsTheClockAtFullSpeedWithTheHud) {
    rows = {Row{.hasIns = true, .instruction = "Read me"}};
    start();
    // The instruction has halted the countdown, so the event has something to undo: it must
    // restore the speed, the countdown and the HUD.
    EXPECT_TRUE(gm->timeStop);
    UIManager::gameStart.invoke();
    EXPECT_TRUE(world.log().contains("onGameStart"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(gm->timeStop);
    EXPECT_TRUE(hudShown());
}

TEST_F(PlayLevel, ThePauseMenuHoldsTheViewUntilResumeOrTheSceneGoes) {
    // Nothing in the world moves while paused: the renderer may keep the view.
    start();
    world.advance(0.5f);
    EXPECT_FALSE(world.video().viewHeld());
    menus->Pause();
    EXPECT_TRUE(world.video().viewHeld());
    EXPECT_LT(world.time().timeScale, engine::VideoBackend::heldBelowTimeScale)
        << "the window keeps the view only while the game's clock all but stands still";
    menus->Resume();
    EXPECT_FALSE(world.video().viewHeld());
    menus->Pause();
    // Destroying the menus without a Resume must release the view too, or the next scene would
    // stay behind a held picture.
    world.engine().destroy(*menus); // the scene goes, as RESTART or MAIN MENU take it
    world.advance(0.1f);
    EXPECT_FALSE(world.video().viewHeld());
}

TEST_F(PlayLevel, ResumingIntoASuccessDoesNotLetATimeOutThrough) {
    // The time is fixed at three seconds. One passes before the pause and 2.5 after the resume, so
    // the clock runs out while the success ending is still pending. The timeout must not turn that
    // success into a failure.
    timeRange = {3, 3};
    start();
    world.advance(1);
    menus->Pause();
    destroyAllTargets(); // the last rocket lands while the game is paused
    world.advance(0.5f);
    menus->Resume();
    EXPECT_FALSE(gm->timeStop) << "resume does not look at the level's state";
    EXPECT_TRUE(hudShown());

    world.advance(2.5f);
    EXPECT_TRUE(gm->isComplete) << "the clock ran on and ran out";
    EXPECT_FALSE(GameManager::levelFailInProgress);
    world.advance(3.5f);
    EXPECT_FALSE(hudShown()) << "the success ending hides the HUD";
    // Both events are counted, since a late timeout could raise its own ending beside the success
    // without replacing it.
    EXPECT_EQ(count("EventLevelUp"), 1);
    EXPECT_EQ(count("EventGameOver"), 0);
    EXPECT_EQ(GameManager::countLevelFail, 0);
}

// From the moment a level ends, through its end delay and under its end
// panel, the pause button does nothing: a pause there would bring the HUD
// and the touch controls back over the panel on resume.
TEST_F(PlayLevel, PauseIsRefusedOnceTheLevelHasEnded) {
    // One way for a level to end. The request triggers it, and the panel is the event raised when
    // its end panel opens, which the test waits for.
    struct Ending {
        const char* name;
        std::function<void()> request; // empty: wait for the clock to pass zero
        const char* panel;
    };
    const Ending endings[] = {
        {"last target destroyed", [this] { destroyAllTargets(); }, "EventLevelUp"},
        {"time out", nullptr, "EventGameOver"},
        {"player dead", [this] { gm->OnPlayerDead(); }, "EventGameOver"},
        {"base destroyed", [this] { gm->TakeDamage(100); }, "EventGameOver"},
    };
    timeRange = {3, 3};
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        // Events and log lines from the previous ending would spoil the counts below, so each case
        // starts with both empty.
        raised.clear();
        world.log().clear();
        start();
        // An empty std::function tests false, and calling it would throw. The timeout case has no
        // trigger, so it waits for the three-second clock instead.
        if (e.request) e.request();
        else ASSERT_TRUE(world.stepUntil([&] { return gm->isComplete; }, 5));
        world.step();

        menus->Pause();
        // Counts can't be negative, so a sum of 0 proves that neither the static event nor the
        // menu's own was raised.
        EXPECT_EQ(count("pause") + count("EventGamePause"), 0) << "before the panel";
        EXPECT_FLOAT_EQ(world.time().timeScale, 1);
        ASSERT_TRUE(world.stepUntil([&] { return count(e.panel) == 1; }, 10)) << "the ending ran on";
        EXPECT_FALSE(hudShown());

        menus->Pause();
        world.step();
        EXPECT_EQ(count("pause") + count("EventGamePause"), 0) << "under the panel";
        EXPECT_FALSE(world.log().contains("onPause"));
        EXPECT_FLOAT_EQ(world.time().timeScale, 1);
        EXPECT_FALSE(hudShown());
    }
}

namespace {

// The level progress store, kept across loads like the real one.
LevelManger& makeProgressStore(testing_support::TestWorld& world, int levels) {
    auto& o = world.create("LevelManger");
    // The object stays inactive until TotalLevels is set, so that whatever the store does on
    // activation already sees the final number of levels.
    o.setActive(false);
    auto& store = o.addComponent<LevelManger>();
    store.TotalLevels = levels;
    o.setActive(true);
    return store;
}

} // namespace

TEST_F(PlayLevel, SkippingRecordsTheLevelResetsTheFailuresAndPlaysTheNext) {
    rows = std::vector<Row>(3);
    makeProgressStore(world, 3);
    world.prefs().setInt("CurrentLevel", 2);
    world.prefs().setInt("Complete", 2);
    start();
    // Fails the level twice, letting each ending run out before reloading. The failure count is
    // static, so it survives the reloads and reaches 2.
    for (int i = 0; i < 2; ++i) {
        gm->OnPlayerDead();
        advanceGame(3.6f);
        world.engine().scenes().reload();
        world.step(2);
    }
    ASSERT_EQ(GameManager::countLevelFail, 2);

    UIManager::skipLevel.invoke();
    EXPECT_TRUE(world.log().contains("onLevelSkip"));
    EXPECT_EQ(GameManager::countLevelFail, 0);
    ASSERT_TRUE(LevelManger::ins && LevelManger::ins->Stars);
    // Levels are numbered from 1 in the store but indexed from 0 here. Skipping level 2 therefore
    // gives three stars at index 1, unlocks index 2 and stores 3 as the current level.
    EXPECT_EQ((*LevelManger::ins->Stars)[1], 3);
    EXPECT_TRUE((*LevelManger::ins->Levels)[2]) << "the next level is unlocked";
    EXPECT_EQ(world.prefs().getInt("CurrentLevel", 0), 3);

    // The log is emptied first, so the line found next can come only from the newly loaded level.
    // It prints the row index, so level 3 reads as 2.
    world.log().clear();
    world.step(2);
    EXPECT_TRUE(world.log().contains("Level : 2")) << "the next level plays, not the skipped one";
    gm->OnPlayerDead();
    advanceGame(3.6f);
    EXPECT_FALSE(btnSkipLevel->activeSelf()) << "one failure after a skip hides the button again";

    // Skipped too, it is the one recorded.
    UIManager::skipLevel.invoke();
    EXPECT_EQ((*LevelManger::ins->Stars)[2], 3);
}

TEST_F(PlayLevel, SkippingTheLastLevelOpensTheLevelSelection) {
    rows = std::vector<Row>(3);
    makeProgressStore(world, 3);
    // An empty scene is enough: the test only asks whether it became the active one.
    world.engine().scenes().registerScene("LevelSelection", [](engine::Engine&) {});
    world.prefs().setInt("CurrentLevel", 3);
    world.prefs().setInt("Complete", 3);
    start();
    UIManager::skipLevel.invoke();
    world.step(2);
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "LevelSelection");
    EXPECT_EQ((*LevelManger::ins->Stars)[2], 3) << "the last level is recorded as skipped";
    // There is no fourth level, so the stored level stays at 3 and does not run past the table.
    EXPECT_EQ(world.prefs().getInt("CurrentLevel", 0), 3);
}

TEST_F(PlayLevel, SkippingWithoutAProgressStoreStillResetsTheFailures) {
    start();
    // Set by hand, as no level has failed here. With no progress store made, the skip can only log
    // that it was not recorded, and the reset must not depend on the store.
    GameManager::countLevelFail = 4;
    UIManager::skipLevel.invoke();
    EXPECT_EQ(GameManager::countLevelFail, 0);
    EXPECT_TRUE(world.log().contains("not recorded"));
}

TEST_F(PlayLevel, PlaySfxPlaysTheNamedSound) {
    start();
    gm->PlaySFX("LevelFail");
    EXPECT_TRUE(played("LevelFail"));
    gm->PlaySFX("NoSuchSound"); // a warning, nothing else
    // The one sound is LevelFail from above, so the unknown name started nothing.
    EXPECT_EQ(effectsSounding(), 1u);
}

// All three rewards arrive through the same completion event, so the request made just before it
// decides which one is granted. Each case asks, completes the video and then checks its own
// effect.
TEST_F(PlayLevel, AWatchedVideoGrantsTheRewardThatWasAskedFor) {
    struct Case {
        const char* name;
        std::function<void()> ask;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"rockets", [this] { gm->WatchVideoRockets(); },
         [this] { EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 4); }},
        {"double cash", [this] { menus->Coin2XWatchVideo(); },
         [this] {
             EXPECT_EQ(cash(), 1000);
             EXPECT_EQ(txtSuccessCash->text, "1000");
         }},
        {"skip", [this] { menus->SkipLevel(); }, [this] { EXPECT_TRUE(world.log().contains("onLevelSkip")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the store empty, the default five targets pay 500 and rockets read as their default
        // of 1. The expected results follow: 1 + 3 = 4 rockets, or 500 doubled to 1000 cash.
        world.prefs().deleteAll();
        start();
        destroyAllTargets();
        advanceGame(6.1f);
        ASSERT_EQ(cash(), 500);
        c.ask();
        AdsSequence::onRewardedVideoAdCompletedEvent.invoke();
        c.check();
    }
}
