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
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testing_support::TestWorld;

class Content : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override {
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
    }

    bool open(const std::string& scene) {
        if (!world.engine().scenes().loadImmediately(scene)) return false;
        world.step(2);
        return world.engine().scenes().activeSceneName() == scene;
    }

    bool click(const std::string& name) {
        auto* object = world.engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }

    std::string scene() { return world.engine().scenes().activeSceneName(); }
};

TEST_F(Content, EverySceneBuildsAndRunsWithoutAnError) {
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
    ASSERT_EQ(GameManager::ins->levels.size(), static_cast<std::size_t>(content::levelCount));
    for (std::size_t i = 0; i < GameManager::ins->levels.size(); ++i) {
        const auto& row = GameManager::ins->levels[i];
        const auto& design = content::levelDesigns[i];
        EXPECT_TRUE(row.item) << i;
        EXPECT_EQ(row.targets, design.aircraft + design.groundTargets) << i;
        EXPECT_GT(row.targets, 0) << "a level with nothing to destroy ends at once";
        EXPECT_EQ(row.hasPreCutScene, bool(row.cutScene)) << i;
    }
    EXPECT_TRUE(UIManager::ins) << "the level controller brings the menus when a level is started directly";
}

TEST_F(Content, LevelSelectionShowsOneIconPerLevelWithOnlyTheFirstOpen) {
    ASSERT_TRUE(open("LevelSelection"));
    const auto icons = world.engine().findObjectsOfType<Levels>();
    ASSERT_EQ(icons.size(), static_cast<std::size_t>(content::levelCount));
    int unlocked = 0;
    for (const Levels* icon : icons) unlocked += icon->Unlock ? 1 : 0;
    EXPECT_EQ(unlocked, 1);
    EXPECT_TRUE(std::filesystem::exists(world.dataDir() / "LevelData.dat"));
}

TEST_F(Content, FirstPlayGoesThroughTheTutorialCardOnceThenToTheLevel) {
    ASSERT_TRUE(open("MainMenu"));
    ASSERT_TRUE(click("btnPlay"));
    world.step(2);
    EXPECT_EQ(scene(), "Tutorial");
    ASSERT_TRUE(click("btnGotIt"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);

    ASSERT_TRUE(click("1"));
    world.step(2);
    EXPECT_EQ(scene(), "Loading");
    ASSERT_TRUE(world.stepUntil([&] { return scene() == "MainScene"; }, 10));
    world.step(2);
    EXPECT_TRUE(world.log().contains("Level : 0"));

    // Back to the menu: the play button now skips the tutorial card.
    ASSERT_TRUE(UIManager::ins);
    UIManager::ins->MainMenu();
    world.step(2);
    ASSERT_EQ(scene(), "MainMenu");
    ASSERT_TRUE(click("btnPlay"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(Content, InstructionThenCountdownThenFailurePanelWithRetry) {
    world.prefs().setInt("CurrentLevel", 1); // the first level types an instruction
    ASSERT_TRUE(open("MainScene"));
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("btnOk") != nullptr; }, 5));
    EXPECT_FLOAT_EQ(world.time().timeScale, GameManager::instructionTimeScale);
    ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
    world.step(2);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(world.engine().find("btnOk")) << "the instruction panel closes when play begins";

    ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("pnlFail") != nullptr; }, 120))
        << "the clock runs out with no target destroyed";
    EXPECT_TRUE(world.log().contains("Level Fail"));
    ASSERT_TRUE(click("btnRestart"));
    world.step(3);
    EXPECT_EQ(scene(), "MainScene");
    EXPECT_FALSE(world.engine().find("pnlFail")) << "a new attempt starts with the panels closed";
}

TEST_F(Content, HoldingQInALevelSlowsTheGameUntilLetGo) {
    ASSERT_TRUE(open("MainScene"));
    ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
    world.step(2);
    ASSERT_FLOAT_EQ(world.time().timeScale, 1);

    // Game seconds that pass in one real second of frames.
    auto gameSecondsPerSecond = [&] {
        const float before = world.time().time;
        world.step(60);
        return world.time().time - before;
    };
    world.pressKey(engine::Key::Q);
    world.step();
    EXPECT_NEAR(gameSecondsPerSecond(), 0.25f, 1e-3f);
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.005f, 1e-6f) << "physics steps slow with the game";
    world.releaseKey(engine::Key::Q);
    world.step();
    EXPECT_NEAR(gameSecondsPerSecond(), 1.0f, 1e-3f);
    EXPECT_NEAR(world.time().fixedDeltaTime, 0.02f, 1e-6f);
}

TEST_F(Content, DemoPlaysFromTheMenuIntoALevelAndOnAfterItsEnd) {
    content::startDemo(world.engine());
    ASSERT_TRUE(open(content::firstScene()));
    ASSERT_TRUE(world.stepUntil([&] { return world.log().contains("Demo: pressing btnRestart"); }, 180));
    for (const char* step : {"Demo: pressing btnPlay", "Demo: pressing btnGotIt", "Level : 0",
                             "Demo: pressing btnPause", "onPause", "Demo: pressing btnResume", "Level Fail"})
        EXPECT_TRUE(world.log().contains(step)) << step;
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
}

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
    EXPECT_EQ(jump->keys, std::vector<engine::Key>{engine::Key::J});
    world.reopenPrefs();
    EXPECT_EQ(world.engine().input().findButtonBinding("Jump")->keys, std::vector<engine::Key>{engine::Key::J});

    ASSERT_TRUE(click("btnResetControls"));
    EXPECT_EQ(world.engine().input().findButtonBinding("Jump")->keys, std::vector<engine::Key>{engine::Key::Space});
    ASSERT_TRUE(click("btnCloseControls"));
    world.step();
    EXPECT_FALSE(world.engine().find("pnlControls"));
}

} // namespace
