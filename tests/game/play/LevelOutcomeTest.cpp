// The end of a level: which request wins, the delays, the end sound and the
// music, the payment, the skip-button rule and the panel events, and that a
// level ends only once.
#include "tests/game/play/PlayLevelScene.h"

#include <ostream>

using play_test::PlayLevel;
using play_test::Row;

// Five targets at 100 each make the 500 expected here, so cash goes from the stored 40 to 540. The
// test walks through the three stages of a win in order: the frozen clock, the hidden HUD with the
// end sound, then the panel with the payment.
TEST_F(PlayLevel, WinningPaysEveryTargetAndShowsTheSuccessPanelAfterSixSeconds) {
    world.prefs().setInt("coins", 40);
    start();
    ASSERT_TRUE(musicSource() && musicSource()->isPlaying());
    const float won = now();
    destroyAllTargets();
    EXPECT_TRUE(GameManager::levelUpInProgress);
    EXPECT_TRUE(gm->timeStop) << "the clock freezes at once";
    // Kept until the last lines, where an equal timer proves the clock stood still through the
    // whole ending and not just in its first frame.
    const float clock = gm->myTimer;

    // The two advances straddle the five-second mark: at 4.9 nothing has changed yet, and at 5.1
    // the HUD and music are gone.
    advanceGame(4.9f);
    EXPECT_TRUE(hudShown());
    EXPECT_TRUE(musicSource()->isPlaying());
    EXPECT_FALSE(played("LevelUp"));
    advanceGame(0.2f);
    EXPECT_FALSE(hudShown());
    EXPECT_FALSE(musicSource()->isPlaying());
    EXPECT_TRUE(played("LevelUp"));
    EXPECT_EQ(cash(), 40) << "paid with the panel, not with the sound";

    ASSERT_TRUE(world.stepUntil([&] { return count("EventLevelUp") > 0; }, 3));
    EXPECT_NEAR(firstAt("EventLevelUp") - won, 6, 0.05);
    EXPECT_EQ(GameManager::levelScore, 500);
    EXPECT_EQ(cash(), 540);
    EXPECT_EQ(txtSuccessCash->text, "500");
    // The failure panel's text is filled in on a win too, so both texts must hold the same amount.
    EXPECT_EQ(txtFailCash->text, "500");
    EXPECT_EQ(count("EventLevelUpRate"), 0);
    EXPECT_EQ(count("EventGameOver"), 0);
    EXPECT_FLOAT_EQ(gm->myTimer, clock);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1) << "the scene runs on behind the panel";
}

// Each way a level ends, timed from the request: the HUD goes and the end
// sound plays after the first delay, the panel comes after the second.
TEST_F(PlayLevel, EachEndingHidesTheHudThenShowsItsPanelAfterItsOwnDelays) {
    struct Ending {
        const char* name;
        std::function<void(GameManager&)> request; // empty: wait for the clock to pass zero
        const char* sound;
        const char* panel;
        float hudHidden;
        float panelShown;
    };
    const Ending endings[] = {
        {"last target destroyed",
         [](GameManager& g) {
             // Reports five deaths straight to the manager without destroying any target object;
             // the fifth one begins the success ending.
             for (int i = 0; i < 5; ++i) g.OnEnemyDead();
         },
         "LevelUp", "EventLevelUp", 5, 6},
        {"time out", nullptr, "LevelFail", "EventGameOver", 2, 3.5f},
        {"player dead", [](GameManager& g) { g.OnPlayerDead(); }, "LevelFail", "EventGameOver", 2, 3.5f},
        {"base destroyed", [](GameManager& g) { g.TakeDamage(100); }, "LevelFail", "EventGameOver", 3, 4.5f},
    };
    // Equal ends leave no spread in the level's time, so the time-out row ends well within the
    // five seconds it may wait. It has to be set before start().
    timeRange = {3, 3};
    const float frame = testing_support::TestWorld::frameSeconds;
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.name);
        raised.clear();
        // The flags are static and outlast a pass of the loop. A flag left from the row before
        // would satisfy the check that an ending began, just as an old entry in raised would end
        // the waiting loop at once.
        GameManager::levelUpInProgress = GameManager::levelFailInProgress = false;
        start();
        if (e.request) e.request(*gm);
        else ASSERT_TRUE(world.stepUntil([&] { return gm->isComplete; }, 5));
        ASSERT_TRUE(GameManager::levelUpInProgress || GameManager::levelFailInProgress) << "no ending began";
        const float requested = now();

        // -1 means not seen yet. If the HUD never hides or the sound never plays, the difference
        // from the request time stays negative and the comparison below fails.
        float hidden = -1;
        float soundAt = -1;
        // The limit of 10 stops a missing panel from hanging the test; the slowest ending listed
        // needs 6.
        while (count(e.panel) == 0 && now() - requested < 10) {
            world.step();
            if (hidden < 0 && !hudShown()) hidden = now();
            if (soundAt < 0 && played(e.sound)) soundAt = now();
        }
        // Changes are noticed only after a whole frame, so a delay can be seen up to about one
        // frame late; one and a half frames allow for that.
        EXPECT_NEAR(hidden - requested, e.hudHidden, 1.5f * frame);
        EXPECT_NEAR(soundAt - requested, e.hudHidden, 1.5f * frame) << "the end sound comes with the hidden HUD";
        EXPECT_NEAR(firstAt(e.panel) - requested, e.panelShown, 1.5f * frame);
        EXPECT_EQ(count("EventLevelUp") + count("EventLevelUpRate") + count("EventGameOver"), 1);
    }
}

// A failed level still pays for what was destroyed: two targets at 100 give 200, although the
// level was lost.
TEST_F(PlayLevel, TimeOutAfterTwoTargetsPaysThemAndShowsTheFailurePanel) {
    timeRange = {3, 3};
    start();
    gm->OnEnemyDead();
    gm->OnEnemyDead();
    ASSERT_TRUE(world.stepUntil([&] { return gm->isComplete; }, 5));
    const float timedOut = now();

    ASSERT_TRUE(world.stepUntil([&] { return count("EventGameOver") > 0; }, 5));
    EXPECT_NEAR(firstAt("EventGameOver") - timedOut, 3.5, 0.05);
    EXPECT_TRUE(played("LevelFail"));
    EXPECT_FALSE(played("LevelUp"));
    EXPECT_EQ(cash(), 200);
    EXPECT_EQ(txtFailCash->text, "200");
    EXPECT_EQ(GameManager::countLevelFail, 1);
    // This is the first failure, and the skip button is offered only from the second one on.
    EXPECT_FALSE(btnSkipLevel->activeSelf());
}

TEST_F(PlayLevel, SkipButtonShowsFromTheSecondFailureOnAcrossLevels) {
    // One row for each attempt, because the stored level moves on every time: a CurrentLevel of 1,
    // 2 and 3 gives levelNo 0, 1 and 2.
    rows = std::vector<Row>(3);
    const bool expected[] = {false, true, true};
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        world.prefs().setInt("CurrentLevel", attempt + 1);
        start();
        EXPECT_EQ(GameManager::levelNo, attempt);
        EXPECT_FALSE(GameManager::levelFailInProgress) << "a new level starts clean";
        gm->OnPlayerDead();
        EXPECT_EQ(GameManager::countLevelFail, attempt + 1) << "counted when asked, before the panel";
        advanceGame(3.6f);
        // The list of raised events is not cleared between attempts, so the count grows by one
        // each time.
        EXPECT_EQ(count("EventGameOver"), attempt + 1);
        EXPECT_EQ(btnSkipLevel->activeSelf(), expected[attempt]);
    }
}

TEST_F(PlayLevel, AnEndingIgnoresEveryLaterRequestOfEitherKind) {
    struct Case {
        const char* name;
        // first begins an ending; later is then called twice, one and two seconds after it, both
        // times before the panel is due.
        std::function<void(GameManager&)> first, later;
        const char* panel;
        // A hundred for each target reported before the panel, including those from later: five
        // plus two gives 700, and four plus two gives 600.
        int paid;
    };
    const Case cases[] = {
        {"targets after the last one",
         [](GameManager& g) {
             for (int i = 0; i < 5; ++i) g.OnEnemyDead();
         },
         [](GameManager& g) { g.OnEnemyDead(); }, "EventLevelUp", 700},
        {"base hits after zero", [](GameManager& g) { g.TakeDamage(100); }, [](GameManager& g) { g.TakeDamage(5); },
         "EventGameOver", 0},
        {"last target during a time-out",
         [](GameManager& g) {
             for (int i = 0; i < 4; ++i) g.OnEnemyDead();
             // Leaves a sliver of time so that the clock runs out on its own before the later
             // calls. The first of those reports the fifth target, which would have won the level
             // had the time-out not come first.
             g.myTimer = 0.001f;
         },
         [](GameManager& g) { g.OnEnemyDead(); }, "EventGameOver", 600},
        {"base destroyed during a success",
         [](GameManager& g) {
             for (int i = 0; i < 5; ++i) g.OnEnemyDead();
         },
         [](GameManager& g) { g.TakeDamage(500); }, "EventLevelUp", 500},
        {"player dead twice", [](GameManager& g) { g.OnPlayerDead(); }, [](GameManager& g) { g.OnPlayerDead(); },
         "EventGameOver", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        // Cash and the failure count both carry over from one level to the next, so each row
        // resets them to compare its totals from zero.
        world.prefs().deleteAll();
        GameManager::countLevelFail = 0;
        start();
        c.first(*gm);
        world.advance(1);
        c.later(*gm);
        world.advance(1);
        c.later(*gm);
        // Long enough for the slowest ending, and for a wrongly started second one to show its
        // panel as well.
        advanceGame(8);

        EXPECT_EQ(count("EventLevelUp") + count("EventGameOver"), 1);
        EXPECT_EQ(count(c.panel), 1);
        EXPECT_EQ(effectsSounding(), 1u) << "one end sound";
        EXPECT_EQ(cash(), c.paid) << "paid once; targets destroyed before the panel still count";
        EXPECT_EQ(GameManager::levelScore, c.paid);
        EXPECT_EQ(GameManager::countLevelFail, std::string(c.panel) == "EventGameOver" ? 1 : 0);
        EXPECT_FALSE(GameManager::levelUpInProgress && GameManager::levelFailInProgress);
    }
}

TEST_F(PlayLevel, BaseHitsDuringASuccessStillLowerTheBar) {
    start();
    destroyAllTargets();
    // More than the whole bar, which 100 already empties, so health must stop at 0 and not go
    // negative. The success goes on regardless.
    gm->TakeDamage(250);
    world.step();
    EXPECT_FLOAT_EQ(gm->baseHealth, 0);
    EXPECT_FLOAT_EQ(imgHealth->fillAmount(), 0);
    advanceGame(6.1f);
    EXPECT_EQ(count("EventLevelUp"), 1);
    EXPECT_EQ(count("EventGameOver"), 0);
}

namespace {

struct RatingCase {
    // Zero-based, while the stored CurrentLevel is one-based: case 3 is stored as 4.
    int levelNo;
    const char* panel;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// RatingCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const RatingCase& c, std::ostream* out) { *out << "level " << c.levelNo; }

class RatingPanel : public PlayLevel, public ::testing::WithParamInterface<RatingCase> {};

} // namespace

TEST_P(RatingPanel, ComesAfterEveryThirdZeroBasedLevelButNotTheFirst) {
    const RatingCase c = GetParam();
    // Twelve rows cover the highest case, level 10.
    rows = std::vector<Row>(12);
    world.prefs().setInt("CurrentLevel", c.levelNo + 1);
    start();
    destroyAllTargets();
    advanceGame(6.1f);
    EXPECT_EQ(count(c.panel), 1);
    // The rating panel replaces the plain success panel, so the two together are raised once.
    EXPECT_EQ(count("EventLevelUp") + count("EventLevelUpRate"), 1);
}

// The cases take the multiples of three 3, 6 and 9, some of their neighbours, and 0, which is a
// multiple too but gets the plain panel. The last argument builds test name suffixes such as
// Level3, which must be unique.
INSTANTIATE_TEST_SUITE_P(Levels, RatingPanel,
                         ::testing::Values(RatingCase{0, "EventLevelUp"}, RatingCase{1, "EventLevelUp"},
                                           RatingCase{2, "EventLevelUp"}, RatingCase{3, "EventLevelUpRate"},
                                           RatingCase{4, "EventLevelUp"}, RatingCase{6, "EventLevelUpRate"},
                                           RatingCase{9, "EventLevelUpRate"}, RatingCase{10, "EventLevelUp"}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.levelNo); });

TEST_F(PlayLevel, WithoutMusicOrSoundsTheEndRunsOn) {
    // Read by start(), so it is set first. The ending must get through its sound step with nothing
    // to stop or play.
    withSounds = false;
    start();
    ASSERT_EQ(world.engine().find("Music"), nullptr);
    destroyAllTargets();
    advanceGame(6.1f);
    EXPECT_FALSE(hudShown());
    EXPECT_EQ(count("EventLevelUp"), 1);
    EXPECT_EQ(cash(), 500);
}

TEST_F(PlayLevel, EndDelaysStretchWhileTheGameIsPaused) {
    start();
    menus->Pause(); // an ended level refuses the pause, so it ends during one
    destroyAllTargets();
    // Longer than the full six-second delay, yet no panel may come, because the delays follow the
    // slowed game time. After Resume nearly all of the delay is still to run.
    world.advance(10);
    EXPECT_EQ(count("EventLevelUp"), 0);
    menus->Resume();
    world.advance(6.1f);
    EXPECT_EQ(count("EventLevelUp"), 1);
}

TEST_F(PlayLevel, TheNextLevelClearsTheEndButKeepsTheFailureCount) {
    start();
    gm->OnEnemyDead();
    gm->OnEnemyDead();
    gm->OnPlayerDead();
    advanceGame(4);
    EXPECT_EQ(GameManager::levelScore, 200);
    world.engine().scenes().reload();
    // Gives the reloaded scene time to replace the old one before the static values are read.
    world.step(2);
    EXPECT_FALSE(GameManager::levelFailInProgress);
    EXPECT_FALSE(GameManager::levelUpInProgress);
    EXPECT_EQ(GameManager::levelScore, 0);
    EXPECT_EQ(GameManager::countLevelFail, 1);
    destroyAllTargets();
    EXPECT_TRUE(GameManager::levelUpInProgress) << "the new level can end again";
}
