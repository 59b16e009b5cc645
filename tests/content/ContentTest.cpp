// The game as shipped: its scenes built by the content code, run headless
// through the real engine, the way the demo and a player go through them.

#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "game/progress/LevelManger.h"
#include "game/progress/Levels.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputAxes.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using testing_support::TestWorld;

// Gives each test its own world with the game's content registered. The managers are reached
// through statics such as GameManager::ins, which are meaningful only once a scene that creates
// them has been opened.
class Content : public ::testing::Test {
protected:
    TestWorld world;

    // The failure count is static and outlives the world of one test. Left over from an earlier
    // test, it would make a first failure look like a second one, which offers the skip button.
    // The content has to be registered before a scene can be loaded by name.
    void SetUp() override {
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
    }

    // Fails when the load is refused and also when the scene has already given way to another
    // after two frames.
    bool open(const std::string& scene) {
        if (!world.engine().scenes().loadImmediately(scene)) return false;
        world.step(2);
        return world.engine().scenes().activeSceneName() == scene;
    }

    // Returns false for a missing object, for one without a Button and for a click that is not
    // accepted. That makes it usable as a stepUntil condition, which tries again until the press
    // is taken.
    bool click(const std::string& name) {
        auto* object = world.engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }

    std::string scene() { return world.engine().scenes().activeSceneName(); }
};

TEST_F(Content, EverySceneBuildsAndRunsWithoutAnError) {
    // All scenes are loaded in turn into one world, so each is also tested on top of what the one
    // before leaves behind. The log gathers their errors and is read once, after the loop.
    for (const std::string& name : content::sceneNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(open(name));
        world.advance(1);
    }
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
    EXPECT_EQ(content::firstScene(), "MainMenu") << "the main-menu action loads build index 0";
}

TEST_F(Content, GameplaySceneHoldsOneRowPerLevelDesign) {
    ASSERT_TRUE(open("MainScene"));
    ASSERT_NE(GameManager::ins, nullptr);
    ASSERT_EQ(GameManager::ins->levels.size(), static_cast<std::size_t>(content::levelCount()));
    // Rows and designs are matched by index, so a change of order on one side alone shows up as
    // differing target counts.
    for (std::size_t i = 0; i < GameManager::ins->levels.size(); ++i) {
        const auto& row = GameManager::ins->levels[i];
        const auto& design = content::levelDesigns()[i];
        EXPECT_TRUE(row.item) << i;
        EXPECT_EQ(row.targets, design.targets()) << i;
        EXPECT_GT(row.targets, 0) << "a level with nothing to destroy ends at once";
        // The flag and the cut scene are set separately in a row; they have to agree in both
        // directions.
        EXPECT_EQ(row.hasPreCutScene, bool(row.cutScene)) << i;
    }
    EXPECT_TRUE(UIManager::ins) << "the level controller brings the menus when a level is started directly";
}

TEST_F(Content, LevelSelectionShowsOneIconPerLevelWithOnlyTheFirstOpen) {
    ASSERT_TRUE(open("LevelSelection"));
    const auto icons = world.engine().findObjectsOfType<Levels>();
    ASSERT_EQ(icons.size(), static_cast<std::size_t>(content::levelCount()));
    int unlocked = 0;
    for (const Levels* icon : icons) unlocked += icon->Unlock ? 1 : 0;
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "LevelData.dat"));
}

// Resetting progress takes a second, deliberate click: the first only asks.
TEST_F(Content, ResetProgressAsksBeforeItClearsAnything) {
    // The clicks are made in order, and the last one names the case in a failure message. The
    // other two fields describe the state after the final click.
    struct Case {
        std::vector<const char*> clicks;
        int unlockedAfter;
        bool askingAfter;
    };
    // Two levels are open before each case. The question alone and its cancel both leave 2; only
    // the confirm brings the count back to 1, the first level that is open from the start.
    const Case cases[] = {
        {{"btnReset"}, 2, true},
        {{"btnReset", "btnResetCancel"}, 2, false},
        {{"btnReset", "btnResetConfirm"}, 1, false},
    };
    auto unlocked = [&] {
        int count = 0;
        for (const Levels* icon : world.engine().findObjectsOfType<Levels>()) count += icon->Unlock ? 1 : 0;
        return count;
    };
    // The cases share one world and its progress, so the starting count of 2 is asserted again
    // each time and not taken from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks.back());
        ASSERT_TRUE(open("LevelSelection"));
        ASSERT_TRUE(LevelManger::ins);
        LevelManger::ins->Completed(3); // the first level won: the second opens
        world.step(2);
        ASSERT_EQ(unlocked(), 2);
        // The first case ends with the question still up; opening the scene again must not bring
        // it back.
        EXPECT_FALSE(world.engine().find("pnlResetConfirm"));

        for (const char* name : c.clicks) {
            ASSERT_TRUE(click(name)) << name;
            world.step(2);
        }
        EXPECT_EQ(unlocked(), c.unlockedAfter);
        EXPECT_EQ(world.engine().find("pnlResetConfirm") != nullptr, c.askingAfter);
    }
}

// Follows one player across the scenes. The Tutorial preference, set by skipping, is what changes
// the path of the second press on play.
TEST_F(Content, FirstPlayGoesThroughTheTutorialOnceThenToTheLevel) {
    ASSERT_TRUE(open("MainMenu"));
    ASSERT_TRUE(click("btnPlay"));
    world.step(2);
    EXPECT_EQ(scene(), "Tutorial");
    ASSERT_TRUE(click("btnSkipTutorial"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);

    // The icons are named by level number, counted from 1, while the log line checked below counts
    // from 0: icon 1 gives "Level : 0".
    ASSERT_TRUE(click("1"));
    // Through the interstitial the level selection shows, then on.
    ASSERT_TRUE(world.stepUntil([&] { return scene() != "LevelSelection"; }, 10));
    // The wait above ends on the first frame outside the level selection, so the short-lived
    // loading scene is caught before it hands over to the level.
    EXPECT_EQ(scene(), "Loading");
    ASSERT_TRUE(world.stepUntil([&] { return scene() == "MainScene"; }, 10));
    world.step(2);
    EXPECT_TRUE(world.log().contains("Level : 0"));

    // Back to the menu: the play button now skips the tutorial.
    ASSERT_TRUE(UIManager::ins);
    UIManager::ins->MainMenu();
    world.step(2);
    ASSERT_EQ(scene(), "MainMenu");
    ASSERT_TRUE(click("btnPlay"));
    // Waiting for any change of scene, and only then checking which one came, proves that the
    // tutorial did not appear in between.
    ASSERT_TRUE(world.stepUntil([&] { return scene() != "MainMenu"; }, 10));
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(Content, InstructionThenCountdownThenFailurePanelWithRetry) {
    world.prefs().setInt("CurrentLevel", 1); // the first level types an instruction
    ASSERT_TRUE(open("MainScene"));
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("btnOk") != nullptr; }, 5));
    EXPECT_FLOAT_EQ(world.time().timeScale, GameManager::instructionTimeScale);
    // The click itself is the condition, so the button is pressed on the first frame that accepts
    // it.
    ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
    world.step(2);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(world.engine().find("btnOk")) << "the instruction panel closes when play begins";
    GameManager::ins->baseHealth = 1e9f; // the bombers' hits must not end it before the clock does

    ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("pnlFail") != nullptr; }, 120))
        << "the clock runs out with no target destroyed";
    EXPECT_TRUE(world.log().contains("Level Fail"));
    ASSERT_TRUE(click("btnRestart"));
    world.step(3);
    EXPECT_EQ(scene(), "MainScene");
    EXPECT_FALSE(world.engine().find("pnlFail")) << "a new attempt starts with the panels closed";
}

// Two separate readouts are involved, hidden in different ways: the UIManager's hud object is
// deactivated, the GameManager's canvas is disabled. Both have to return when the cut scene ends.
TEST_F(Content, ACutSceneIsWatchedWithoutTheHudsWhichComeBackForPlay) {
    auto hudsShown = [] { return UIManager::ins->hud->activeSelf() && GameManager::ins->CanvasHUD->enabled(); };
    world.prefs().setInt("CurrentLevel", 2); // the second level opens with a fly-over
    ASSERT_TRUE(open("MainScene"));
    ASSERT_TRUE(UIManager::ins && UIManager::ins->hud && GameManager::ins);
    EXPECT_FALSE(UIManager::ins->hud->activeSelf()) << "the clock, base and weapon readouts";
    EXPECT_FALSE(GameManager::ins->CanvasHUD->enabled()) << "the radar, cash and touch controls";
    ASSERT_TRUE(world.stepUntil([&] { return world.log().contains("Cut Scene Ended"); }, 30));
    world.step(2);
    EXPECT_TRUE(hudsShown());

    // Left in the middle of its cut scene, a level does not take the readouts
    // away from the next one.
    ASSERT_TRUE(open("MainScene"));
    // CurrentLevel is still 2, so this second opening plays the cut scene again. Asserting that
    // the readouts are hidden keeps the final check from passing merely because they never went
    // away.
    ASSERT_FALSE(UIManager::ins->hud->activeSelf());
    UIManager::ins->MainMenu();
    world.step(2);
    world.prefs().setInt("CurrentLevel", 1);
    ASSERT_TRUE(open("MainScene"));
    EXPECT_TRUE(UIManager::ins->hud->activeSelf());
}

TEST_F(Content, HoldingQInALevelSlowsTheGameUntilLetGo) {
    ASSERT_TRUE(open("MainScene"));
    ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
    world.step(2);
    ASSERT_FLOAT_EQ(world.time().timeScale, 1);

    // Game seconds that pass in one real second of frames.
    auto gameSecondsPerSecond = [&] {
        const float before = world.time().time;
        // Sixty frames make one real second, so the difference in game time equals the time scale.
        world.step(60);
        return world.time().time - before;
    };
    world.pressKey(engine::Key::Q);
    // This step lets the key take effect before the measurement. Were one of the 60 frames still
    // at full speed, the result would be (59 * 0.25 + 1) / 60 = 0.2625, outside the tolerance.
    world.step();
    EXPECT_NEAR(gameSecondsPerSecond(), 0.25f, 1e-3f);
    // 0.02 * 0.25 = 0.005: the physics step shrinks with the time scale, so the number of physics
    // steps per real second stays at 50 and slow motion does not turn jerky.
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.005f, 1e-6f) << "physics steps slow with the game";
    world.releaseKey(engine::Key::Q);
    world.step();
    EXPECT_NEAR(gameSecondsPerSecond(), 1.0f, 1e-3f);
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.02f, 1e-6f);
}

// An end panel's row of buttons as the player sees it: the shown ones side by
// side, in order, without overlap, the row centred in the panel's box; a button
// switched on or off in the same run closes or opens its place.
TEST_F(Content, EndPanelsCentreTheButtonsTheyShow) {
    // One state of a panel. The looks of a case run in order in the same scene, and each reach
    // starts from where the previous look ended, so they cannot be reordered. A null hidden means
    // that no button has to be absent.
    struct Look {
        const char* when;
        std::function<void()> reach; // brings the panel up with this state
        std::vector<const char*> shown;
        const char* hidden;
    };
    struct Case {
        const char* panel;
        std::vector<Look> looks;
    };
    // A failed ASSERT leaves only this lambda, not the test, which is why the loop below asks
    // HasFatalFailure after each reach. The base is not protected here: whether the clock or the
    // bombers end the level, the same panel is wanted.
    auto failTheLevel = [&] {
        ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
        ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("pnlFail") != nullptr; }, 120));
    };
    const Case cases[] = {
        {"pnlFail",
         {{"first failure", failTheLevel, {"btnRestart"}, "btnSkipLevel"},
          {"second failure, skip offered",
           [&] {
               // Restarting keeps the static failure count, so the next failure is the second one
               // and brings up the skip button.
               ASSERT_TRUE(click("btnRestart"));
               world.step(2);
               failTheLevel();
           },
           {"btnRestart", "btnSkipLevel"},
           nullptr}}},
        {"pnlSuccess",
         {{"level won",
           [&] {
               ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
               // Reports as many deaths as the first level has targets, which wins it without a
               // shot being fired.
               for (int i = 0; i < GameManager::ins->levels[0].targets; ++i) GameManager::ins->OnEnemyDead();
               ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("pnlSuccess") != nullptr; }, 10));
           },
           {"btnNext", "btn2xCoins"},
           nullptr},
          {"double cash taken",
           [&] {
               // Stands in for a watched video: the kind of reward is set first, then the
               // completion is called directly, with no ad shown.
               UIManager::ins->watchVideoType = UIManager::WatchVideoType::Coin2X;
               UIManager::ins->onRewardedVideoCompleted();
           },
           {"btnNext"},
           "btn2xCoins"}}},
    };
    auto rectOf = [](engine::GameObject& object) { return object.getComponent<engine::RectTransform>()->rect(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        // The failure panel's case leaves two failures behind in the static count; each case has
        // to start from none.
        GameManager::countLevelFail = 0;
        ASSERT_TRUE(open("MainScene"));
        for (const Look& look : c.looks) {
            SCOPED_TRACE(look.when);
            look.reach();
            if (HasFatalFailure()) return;
            world.step(); // laid out before the frame is drawn
            engine::GameObject* panel = world.engine().find(c.panel);
            ASSERT_TRUE(panel);
            if (look.hidden) {
                EXPECT_FALSE(world.engine().find(look.hidden));
            }
            std::vector<engine::ScreenRect> row;
            for (const char* name : look.shown) {
                engine::GameObject* button = world.engine().find(name);
                ASSERT_TRUE(button) << name;
                row.push_back(rectOf(*button));
            }
            for (std::size_t i = 1; i < row.size(); ++i) {
                EXPECT_FLOAT_EQ(row[i].center().y, row[0].center().y);
                // Strictly greater, so buttons that merely touch fail too. Because the rects
                // follow the order of the shown list, a swapped pair fails as well.
                EXPECT_GT(row[i].x, row[i - 1].max().x) << look.shown[i] << " overlaps its left neighbour";
            }
            const float boxCentre = rectOf(panel->transform().find("Box")->gameObject()).center().x;
            // Uses the outer edges of the row: from 100 to 300 the centre is 200. After the double
            // cash button goes, a remaining button that kept its old place would sit off centre
            // and fail here.
            EXPECT_NEAR((row.front().x + row.back().max().x) / 2, boxCentre, 0.5f);
        }
    }
}

// The demo drives everything from here; the test only steps the world and reads the log. It has to
// be started before the first scene is opened.
TEST_F(Content, DemoPlaysFromTheMenuIntoALevelAndOnAfterItsEnd) {
    content::startDemo(world.engine());
    ASSERT_TRUE(open(content::firstScene()));
    // The wait ends at the press on the next button, which belongs to the success panel, so a lost
    // level would run into the time limit. The lines checked afterwards may have come in any
    // order.
    ASSERT_TRUE(world.stepUntil([&] { return world.log().contains("Demo: pressing btnNext"); }, 180));
    for (const char* step : {"Demo: pressing btnPlay", "Demo: pressing btnSkipTutorial", "Level : 0",
                             "Demo: pressing btnPause", "onPause", "Demo: pressing btnResume"})
        EXPECT_TRUE(world.log().contains(step)) << step;
    EXPECT_TRUE(GameManager::levelUpInProgress) << "the first level was won by aiming and firing";
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
}

// Follows one binding through change, storage and reset, reading it from the input system and not
// from the screen's labels.
TEST_F(Content, ControlsScreenChangesAKeyAndKeepsIt) {
    ASSERT_TRUE(open("MainMenu"));
    EXPECT_FALSE(world.engine().find("pnlControls"));
    ASSERT_TRUE(click("btnControls"));
    world.step();
    ASSERT_TRUE(world.engine().find("pnlControls"));
    ASSERT_TRUE(click("btnBindJump"));
    world.step();
    world.tapKey(engine::Key::J);
    world.step();
    const auto* jump = world.engine().input().findButtonBinding("Jump");
    ASSERT_TRUE(jump);
    // Compares the whole list of keys: the new key has to replace Space, not join it.
    EXPECT_EQ(jump->keys, std::vector<engine::Key>{engine::Key::J});
    world.reopenPrefs();
    // The binding is looked up again after the preferences are reopened, so the key must have come
    // through the store and not just have stayed in the pointer held above.
    EXPECT_EQ(world.engine().input().findButtonBinding("Jump")->keys, std::vector<engine::Key>{engine::Key::J});

    ASSERT_TRUE(click("btnResetControls"));
    // No step comes between the click and this check: the reset has to restore Space within the
    // click itself.
    EXPECT_EQ(world.engine().input().findButtonBinding("Jump")->keys, std::vector<engine::Key>{engine::Key::Space});
    ASSERT_TRUE(click("btnCloseControls"));
    world.step();
    EXPECT_FALSE(world.engine().find("pnlControls"));
}

} // namespace
