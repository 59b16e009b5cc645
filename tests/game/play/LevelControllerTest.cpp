// The level controller: which row is played, how the player is armed, the
// countdown and when it halts, the HUD refresh, and the menus it relies on.
#include "tests/game/play/PlayLevelScene.h"
#include "tests/support/CaseName.h"

#include <ostream>

using play_test::PlayLevel;
using play_test::Row;
using WeaponType = GameManager::WeaponType;

namespace {

// One stored level and the row it should lead to. The name labels the case in the test output.
struct RowCase {
    const char* name;
    int storedLevel; // 0: no "CurrentLevel" stored
    int playedRow;
    bool warned;
};

// GoogleTest finds this overload through the argument's namespace, so it must stay beside RowCase.
// Without it a failure would print the struct's raw bytes.
void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

// Joins the level fixture with a parameter, so every case gets a fresh world and store.
class LevelRowChoice : public PlayLevel, public ::testing::WithParamInterface<RowCase> {};

} // namespace

TEST_P(LevelRowChoice, PlaysTheStoredLevelOrTheFirstRowWithALine) {
    const RowCase c = GetParam();
    rows = std::vector<Row>(4);
    // 0 leaves the key unwritten, which is a case of its own: the first row is then played without
    // a warning.
    if (c.storedLevel != 0) world.prefs().setInt("CurrentLevel", c.storedLevel);
    start();

    EXPECT_EQ(GameManager::levelNo, c.playedRow);
    // Checks all four items, so a second row's item left active would fail as well as a missing
    // one.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[i]->activeSelf(), i == c.playedRow) << "item of row " << i;
    EXPECT_TRUE(world.log().contains("Level : " + std::to_string(c.playedRow)));
    EXPECT_EQ(world.log().contains("no level row for CurrentLevel"), c.warned);
    EXPECT_EQ(gm->countRemainingTargets, 5);
}

// Stored levels count from 1, so 4 plays row 3, the last of four. 5 is the first value past the
// end, and like -2 it falls back to row 0 with a warning.
INSTANTIATE_TEST_SUITE_P(Stored, LevelRowChoice,
                         ::testing::Values(RowCase{"NothingStored", 0, 0, false}, RowCase{"First", 1, 0, false},
                                           RowCase{"Fourth", 4, 3, false}, RowCase{"JustPastTheTable", 5, 0, true},
                                           RowCase{"Negative", -2, 0, true},
                                           RowCase{"FarPastTheTable", 100000, 0, true}),
                         testing_support::CaseName{});

TEST_F(PlayLevel, AnEmptyLevelTableLogsAndPlaysNothing) {
    rows.clear();
    start();
    // Runs on for a second, as the frames after a failed start must also cope with having no row.
    world.advance(1);
    EXPECT_FALSE(world.log().errors().empty());
    EXPECT_EQ(count("gameStart"), 0);
}

TEST_F(PlayLevel, CreationRaisesBeforeStartAndLogsThePlayer) {
    world.prefs().setInt("PlayerIndex", 2);
    // Loads without stepping, to separate what creation raises from what needs a frame.
    // EventBeforeStart and the static instance are there already; the player line and the start
    // events are checked after the step.
    load();
    EXPECT_EQ(count("EventBeforeStart"), 1);
    EXPECT_EQ(GameManager::ins, gm);
    world.step();
    // The stored index counts from 0 and the log from 1, so index 2 is logged as 3.
    EXPECT_TRUE(world.log().contains("Player : 3"));
    EXPECT_EQ(count("EventGameStart"), 1);
    EXPECT_EQ(count("gameStart"), 1);
}

TEST_F(PlayLevel, WithoutMenusTheControllerMakesThemFromTheirTemplate) {
    int beforeStart = 0;
    // The template adds a UIManager with just a counting listener and the time label, enough to
    // see that it was built and that its label reached the controller.
    auto tmpl = std::make_shared<engine::Template>();
    tmpl->build = [&beforeStart](engine::GameObject& root) {
        auto& m = root.addComponent<UIManager>();
        m.EventBeforeStart->addListener([&beforeStart] { ++beforeStart; });
        m.txtTime = addText(root, "txtTime");
    };
    world.engine().resources().add<engine::Template>("UIManager", tmpl);
    auto& scenes = world.engine().scenes();
    // This scene holds the level objects but no menus, so the controller has to find the template
    // in the resources.
    scenes.registerScene("MainScene", [this](engine::Engine&) { buildLevelObjects(); });
    scenes.loadImmediately("MainScene");
    world.step(2);

    ASSERT_NE(UIManager::ins, nullptr);
    EXPECT_EQ(beforeStart, 1);
    ASSERT_TRUE(gm->txtTime);
    EXPECT_EQ(gm->txtTime->text, "01:30") << "the template's widgets are borrowed";
}

// An RPG row guarantees at least one seeker rocket: 0 and -4 are raised to 1, while 5 stays. A
// MiniGun row leaves the stored number alone, even 0. The row's rockets field is separate: its 9
// goes to the launcher's ammo.
TEST_F(PlayLevel, LoadoutFollowsTheRowsWeapon) {
    struct Case {
        WeaponType weapon;
        int storedRockets; // -1: never stored
        int rocketsAfter;
        bool rocketButton;
    };
    for (const Case c :
         {Case{WeaponType::MiniGun, 0, 0, false}, Case{WeaponType::MiniGun, -1, 1, false},
          Case{WeaponType::RPG, 0, 1, true}, Case{WeaponType::RPG, -4, 1, true}, Case{WeaponType::RPG, 5, 5, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << "weapon " << static_cast<int>(c.weapon) << ", rockets " << c.storedRockets);
        // Removes what the previous case stored, which the never-stored case depends on.
        world.prefs().deleteAll();
        if (c.storedRockets != -1) world.prefs().setInt("SeekerRockets", c.storedRockets);
        rows = {Row{.weapon = c.weapon, .ammo = 150, .clipSize = 25, .rockets = 9}};
        start();

        EXPECT_EQ(player->getComponent<weaponselector>()->currentweapon, static_cast<int>(c.weapon));
        EXPECT_EQ(gm->WpHandler.get(), player->getComponent<weaponselector>());
        if (c.weapon == WeaponType::MiniGun) {
            EXPECT_EQ(gun->ammo, 150);
            EXPECT_EQ(gun->currentammo, 25);
            EXPECT_EQ(launcher->ammo, 200) << "the other weapon keeps its scene values";
            EXPECT_EQ(imgWeapon->sprite, spMinigun);
        } else {
            EXPECT_EQ(launcher->ammo, 9);
            EXPECT_EQ(gun->ammo, 200);
            EXPECT_EQ(imgWeapon->sprite, spRpg);
        }
        EXPECT_EQ(btnRocket2->activeSelf(), c.rocketButton);
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), c.rocketsAfter);
        // The getter reports 1 for a number that was never stored, so only the key itself shows
        // that a MiniGun row wrote nothing.
        EXPECT_EQ(world.prefs().has("SeekerRockets"), c.storedRockets != -1 || c.weapon == WeaponType::RPG);

        // Placed on the row's marker.
        EXPECT_NEAR(player->transform().position().z, 10, 1e-4);
        EXPECT_NEAR(player->transform().eulerAngles().y, 90, 1e-3);
        EXPECT_TRUE(player->activeSelf());
    }
}

// Rounding has to come before the split into minutes and seconds. 119.6 becomes 120 and shows
// 02:00; split first, it would give one minute and 59.6 seconds, which rounds to 01:60. Negative
// times show as zero, and minutes may grow to three digits.
TEST(LevelClock, RoundsToWholeSecondsBeforeSplitting) {
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case c : {Case{119.6f, "02:00"}, Case{59.4f, "00:59"}, Case{59.5f, "01:00"}, Case{89.99f, "01:30"},
                         Case{61.2f, "01:01"}, Case{600.f, "10:00"}, Case{0.4f, "00:00"}, Case{-0.01f, "00:00"},
                         Case{-75.f, "00:00"}, Case{5999.4f, "99:59"}, Case{6000.f, "100:00"}})
        EXPECT_EQ(GameManager::clockText(c.seconds), c.shown) << c.seconds;
}

TEST_F(PlayLevel, NinetySecondLevelCountsDownAndTimesOutOnce) {
    rows = {Row{.targets = 3}};
    start();
    EXPECT_EQ(txtTime->text, "01:30") << "after the first counted frame";
    EXPECT_EQ(txtRequired->text, "3");

    // The limit of 100 seconds leaves room beyond the 90 the level lasts, so a clock that never
    // runs out fails here and does not hang the test.
    ASSERT_TRUE(world.stepUntil([&] { return gm->isComplete; }, 100));
    EXPECT_EQ(txtTime->text, "00:00");
    // The level ends when the timer has passed below zero, not on reaching it. The label is held
    // at 00:00 all the same.
    EXPECT_LT(gm->myTimer, 0);
    EXPECT_NEAR(now(), 90, 0.05);
    EXPECT_EQ(world.log().count("Level Fail"), 1);
    EXPECT_TRUE(GameManager::levelFailInProgress);

    // A 2-second end delay: the HUD goes then, not before.
    advanceGame(1.9f);
    EXPECT_TRUE(hudShown());
    advanceGame(0.2f);
    EXPECT_FALSE(hudShown());
    // The timer is still negative in these frames, so a controller that tested it again after the
    // end would log a second failure.
    world.advance(5);
    EXPECT_EQ(world.log().count("Level Fail"), 1);
    EXPECT_EQ(txtTime->text, "00:00");
}

// A level that waits for a cut scene or an instruction has no time to show
// yet, on its first start and on a retry after the clock ran out alike.
TEST_F(PlayLevel, TheClockReadsDashesUntilTheCountdownStartsAlsoOnARetry) {
    struct Case {
        const char* name;
        Row row;
        std::function<void()> begin; // what starts the countdown
    };
    world.engine().system<engine::Localization>().setText("Ins", "Hold the base");
    const Case cases[] = {
        {"cut scene", Row{.cutSceneSeconds = 2},
         [this] { ASSERT_TRUE(world.stepUntil([&] { return !gm->timeStop; }, 3)); }},
        {"instruction", Row{.hasIns = true, .instruction = "Ins"}, [this] { menus->Ok(); }},
    };
    // A one-second level makes the first counted frame show 00:01 and lets both attempts run out
    // quickly.
    timeRange = {1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rows = {c.row};
        start();
        for (const char* attempt : {"first start", "retry"}) {
            SCOPED_TRACE(attempt);
            EXPECT_EQ(txtTime->text, "--:--");
            // Waits as long as the whole level lasts, so a countdown running behind the dashes
            // would be noticed. The two-second cut scene is still playing then.
            world.advance(1);
            EXPECT_EQ(txtTime->text, "--:--") << "still waiting";
            c.begin();
            world.step();
            EXPECT_EQ(txtTime->text, "00:01");
            ASSERT_TRUE(world.stepUntil([&] { return gm->isComplete; }, 5));
            EXPECT_EQ(txtTime->text, "00:00");

            // The retry comes after a clock that ended at 00:00, and the next pass checks that
            // this text does not linger.
            menus->Restart();
            world.step(2);
        }
    }
}

// A range of zero means a level without a time limit. The timer rests at exactly 0, and as failing
// needs a value below zero, it never times out.
TEST_F(PlayLevel, AZeroTimeRangeNeverCountsDownOrFails) {
    timeRange = {0, 0};
    start();
    world.advance(5);
    EXPECT_EQ(gm->myTimer, 0);
    EXPECT_FALSE(gm->isComplete);
    EXPECT_FALSE(world.log().contains("Level Fail"));
    EXPECT_EQ(count("EventGameOver"), 0);
}

TEST_F(PlayLevel, LevelTimeIsDrawnFromTheRangeBothEndsIncluded) {
    timeRange = {30, 60};
    start();
    // The first counted frame has already been taken off, so a draw of exactly 30 may read
    // slightly less.
    EXPECT_GE(gm->myTimer, 30 - 0.02f);
    EXPECT_LE(gm->myTimer, 60);
}

TEST_F(PlayLevel, CutSceneHaltsTheCountdownUntilItsTimelineStops) {
    rows = {Row{.cutSceneSeconds = 2}};
    start();
    EXPECT_FALSE(player->activeSelf());
    EXPECT_TRUE(cutSceneCam->activeSelf());
    EXPECT_EQ(count("gameStart"), 0);
    // Just short of the two-second timeline: the timer must still hold its full 90, with no frame
    // counted yet.
    advanceGame(1.9f);
    EXPECT_FLOAT_EQ(gm->myTimer, 90);
    EXPECT_TRUE(gm->timeStop);

    advanceGame(0.2f);
    EXPECT_TRUE(world.log().contains("Cut Scene Ended"));
    EXPECT_TRUE(player->activeSelf());
    EXPECT_FALSE(cutSceneCam->activeSelf());
    EXPECT_EQ(count("gameStart"), 1);
    world.advance(1);
    EXPECT_LT(gm->myTimer, 89.5f);

    // Replaying the timeline does not start the level a second time.
    cutScene->play();
    // Lets the replayed timeline stop again. The controller must answer only the first stop, or
    // the level would be started twice.
    world.advance(3);
    EXPECT_EQ(count("gameStart"), 1);
    EXPECT_EQ(world.log().count("Cut Scene Ended"), 1);
}

TEST_F(PlayLevel, InstructionIsTypedInRealTimeWhileTheGameCrawls) {
    world.engine().system<engine::Localization>().setText("Instructions/Level1", "Go!");
    rows = {Row{.hasIns = true, .instruction = "Instructions/Level1"}};
    // The first letter is typed during the start itself, so the label already reads "G" before any
    // further time passes.
    start();
    EXPECT_FLOAT_EQ(world.time().timeScale, GameManager::instructionTimeScale);
    EXPECT_EQ(count("EventInstruction"), 1);
    EXPECT_EQ(count("gameStart"), 0);
    EXPECT_EQ(gm->Message, "Go!") << "the term's text, not the term";
    EXPECT_EQ(txtIns->text, "G");
    // Only 0.06 real seconds pass, which at the instruction's time scale is next to nothing in
    // game time. The second letter therefore shows that typing runs on real time.
    world.advance(0.06f);
    EXPECT_EQ(txtIns->text, "Go");
    world.advance(0.5f);
    EXPECT_EQ(txtIns->text, "Go!");
    EXPECT_FLOAT_EQ(gm->myTimer, 90) << "the countdown waits for the player";
    EXPECT_TRUE(player->activeSelf()) << "armed before the instruction";

    // Hiding and showing the panel again does not refill the typed text.
    txtIns->gameObject().setActive(false);
    // Showing the label again must leave the typed text as it is, neither cleared nor started
    // over.
    txtIns->gameObject().setActive(true);
    world.step();
    EXPECT_EQ(txtIns->text, "Go!");

    menus->Ok();
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(count("EventGameStart"), 1);
    EXPECT_EQ(count("gameStart"), 1);
    world.advance(1);
    EXPECT_LT(gm->myTimer, 89.5f);
}

TEST_F(PlayLevel, TypewriterShowsWholeLettersOfATranslatedText) {
    // Two of these three letters take two bytes each in UTF-8, so typing byte by byte would show
    // broken halves along the way.
    world.engine().system<engine::Localization>().setText("Ins", "\u00c7a\u00e9");
    rows = {Row{.hasIns = true, .instruction = "Ins"}};
    start();
    std::vector<std::string> shown{txtIns->text};
    for (int i = 0; i < 30; ++i) {
        world.step();
        // Records a text only when it changes, so the list holds each stage once, however many
        // frames it stayed up.
        if (txtIns->text != shown.back()) shown.push_back(txtIns->text);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"\u00c7", "\u00c7a", "\u00c7a\u00e9"}));
}

TEST_F(PlayLevel, AnEmptyInstructionStartsPlayAtOnce) {
    // The row asks for an instruction but gives no text. Play must then begin without the panel,
    // since waiting for an OK on a panel that never opened would leave the level halted.
    rows = {Row{.hasIns = true, .instruction = ""}};
    start();
    EXPECT_EQ(count("EventInstruction"), 0);
    EXPECT_EQ(count("gameStart"), 1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(gm->timeStop);
}

TEST_F(PlayLevel, PauseHaltsTheCountdownAndHidesTheHudUntilResume) {
    start();
    EXPECT_TRUE(hudShown());
    menus->Pause();
    EXPECT_TRUE(world.log().contains("onPause"));
    EXPECT_TRUE(gm->timeStop);
    EXPECT_FALSE(hudShown());
    // The expected value is taken after the pause, as a few frames have already been counted.
    const float frozen = gm->myTimer;
    world.advance(2);
    EXPECT_FLOAT_EQ(gm->myTimer, frozen);

    menus->Resume();
    EXPECT_TRUE(world.log().contains("onResume"));
    EXPECT_FALSE(gm->timeStop);
    EXPECT_TRUE(hudShown());
    // Measured from the frozen value: the countdown goes on from where it stopped and does not
    // start over.
    world.advance(1);
    EXPECT_LT(gm->myTimer, frozen - 0.9f);
}

TEST_F(PlayLevel, HudShowsCashRocketsTargetsAndBaseHealth) {
    world.prefs().setInt("coins", 1234);
    world.prefs().setInt("SeekerRockets", 7);
    baseHealth = 80;
    start();
    EXPECT_EQ(txtTotalCash->text, "1234");
    EXPECT_EQ(txtGuidedRpg->text, "7");
    EXPECT_EQ(GameManager::countSeekerRockets, 7);

    GlobalValue::setCash(world.engine(), 99);
    gm->TakeDamage(20);
    gm->OnEnemyDead();
    // The three changes above reach the widgets through the frame's HUD refresh, so one step is
    // needed before reading them.
    world.step();
    EXPECT_EQ(txtTotalCash->text, "99");
    EXPECT_EQ(txtRequired->text, "4");
    // The bar shows the share of the base's own full health, not of 100: 80 - 20 = 60, and 60 / 80
    // is 0.75.
    EXPECT_FLOAT_EQ(imgHealth->fillAmount(), 0.75f);
}

TEST_F(PlayLevel, BaseAtExactlyZeroFailsWithThreeSecondDelayAndAnEmptyBar) {
    start();
    // 60 of the default 100 leaves 40, which must not fail the level. The next 40 lands on exactly
    // 0, which counts as destroyed.
    gm->TakeDamage(60);
    EXPECT_FALSE(GameManager::levelFailInProgress);
    gm->TakeDamage(40);
    EXPECT_TRUE(GameManager::levelFailInProgress);
    world.step();
    EXPECT_FLOAT_EQ(gm->baseHealth, 0);
    EXPECT_FLOAT_EQ(imgHealth->fillAmount(), 0);
    // 2.9 and 0.2 seconds bracket the end delay, one second longer than after a timeout.
    advanceGame(2.9f);
    EXPECT_TRUE(hudShown());
    advanceGame(0.2f);
    EXPECT_FALSE(hudShown());
}

TEST_F(PlayLevel, ABaseWithoutFullHealthShowsAnEmptyBarRatherThanNonsense) {
    // With a full health of 0 the fill would be 0 / 0, which is not a number, so the bar has to be
    // set to empty instead.
    baseHealth = 0;
    start();
    EXPECT_FLOAT_EQ(imgHealth->fillAmount(), 0);
}

TEST_F(PlayLevel, HandlersListenOnlyWhileTheControllerIsEnabled) {
    start();
    gm->setEnabled(false);
    UIManager::pause.invoke();
    UIManager::GetRockets.invoke();
    EXPECT_FALSE(world.log().contains("onPause"));
    // Still the default of 1. A reward that had been heard would have made it 4.
    EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 1);

    gm->setEnabled(true);
    UIManager::pause.invoke();
    EXPECT_TRUE(world.log().contains("onPause"));
}

TEST_F(PlayLevel, AReloadedSceneReplacesTheControllerAndTheOldOneHearsNothing) {
    start();
    // A Ref turns false once its object is destroyed, so it can tell that the first controller is
    // gone. The plain gm pointer can't: the reload sets it to the new controller.
    engine::Ref<GameManager> first(gm);
    world.engine().scenes().reload();
    world.step(2);
    EXPECT_FALSE(first) << "the old controller went with its scene";
    EXPECT_EQ(GameManager::ins, gm);
    world.log().clear();
    UIManager::pause.invoke();
    // Exactly one line: two would mean that the old controller was still subscribed to the static
    // event.
    EXPECT_EQ(world.log().count("onPause"), 1);
}

TEST_F(PlayLevel, SlowMotionLastsItsRealSecondsThenRestoresNormalSpeed) {
    start();
    // The routine runs up to its first wait at once, so the slower scale is in force before any
    // frame is stepped.
    gm->startRoutine(gm->SlowMo(1, 0.25f));
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.25f);
    world.advance(0.9f);
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.25f);
    // 1.1 real seconds in all. Measured in game time at a quarter speed, the one second would last
    // four real ones and the scale would still be 0.25 here.
    world.advance(0.2f);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}
