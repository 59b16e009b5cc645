// The shipped screens worked from the keyboard and a pad: Enter or A on the
// mission card, the pause panel, the end panels and the rockets shop (which
// is on screen, over the HUD, and holds off the pause), the focus following
// from the main menu into the level selection, the mouse dropping it, and
// nothing taken from a level in play, from the tutorial, from a controls row
// waiting for its key or from Alt+Enter.

#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/play/UIManager.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputAxes.h"
#include "platform/controls/KeyRebinder.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Key;
using engine::PadButton;
using testing_support::TestWorld;

class ButtonFocusScenes : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override {
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
    }

    engine::ButtonFocus* focus() { return world.engine().findObjectOfType<engine::ButtonFocus>(); }
    std::string focused() {
        auto* f = focus();
        return f && f->focused() ? f->focused()->gameObject().name() : "";
    }
    bool frameShown() { return focus() && focus()->frame() && focus()->frame()->activeInHierarchy(); }
    bool shown(const std::string& name) { return world.engine().find(name) != nullptr; }
    bool click(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* button = found ? found->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    void key(Key k) { world.tapKey(k), world.step(); }
    void pad(PadButton b) { world.tapPad(b), world.step(); }
    bool drawn(const std::string& name) {
        for (const auto& item : world.engine().system<engine::UiSystem>().drawList())
            if (item.graphic->gameObject().name() == name) return true;
        return false;
    }

    static int firstLevel(bool withInstruction, content::LevelWeapon weapon) {
        const auto& designs = content::levelDesigns();
        for (std::size_t i = 0; i < designs.size(); ++i)
            if (designs[i].weapon == weapon && !designs[i].instruction.empty() == withInstruction &&
                !designs[i].cutScene)
                return static_cast<int>(i) + 1;
        return 0;
    }
    // The level's start, up to its mission card.
    void openToMissionCard(int level) {
        ASSERT_GT(level, 0);
        world.prefs().setInt("CurrentLevel", level);
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
        ASSERT_TRUE(world.stepUntil([&] { return shown("pnlInstruction"); }, 10)) << "no mission card";
    }
    // Past the mission card, in play.
    void openInPlay(int level) {
        openToMissionCard(level);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(click("btnOk"));
        ASSERT_TRUE(world.stepUntil([&] { return !GameManager::ins->timeStop; }, 5));
        world.step(5);
    }
};

TEST_F(ButtonFocusScenes, EnterOrPadAOnTheMissionCardStartsTheCountdown) {
    for (const bool usePad : {false, true}) {
        SCOPED_TRACE(usePad ? "pad A" : "Enter");
        openToMissionCard(firstLevel(true, content::LevelWeapon::Rocket));
        if (HasFatalFailure()) return;
        ASSERT_TRUE(GameManager::ins->timeStop);
        if (usePad) pad(PadButton::A);
        else key(Key::Return);
        EXPECT_FALSE(shown("pnlInstruction"));
        EXPECT_FALSE(GameManager::ins->timeStop) << "the countdown did not start";
        EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    }
}

TEST_F(ButtonFocusScenes, PadAOnThePausePanelsFocusedResumeResumes) {
    openInPlay(firstLevel(true, content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    pad(PadButton::Start);
    ASSERT_TRUE(shown("pnlPause"));
    pad(PadButton::DpadDown);
    EXPECT_EQ(focused(), "btnResume") << "the first key shows the focus on the first button";
    pad(PadButton::DpadDown);
    EXPECT_EQ(focused(), "btnRestart");
    pad(PadButton::DpadUp);
    EXPECT_EQ(focused(), "btnResume");
    pad(PadButton::A);
    EXPECT_FALSE(shown("pnlPause"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_FALSE(GameManager::ins->timeStop);
    EXPECT_FALSE(frameShown()) << "no focus left on the HUD in play";

    // On the keys, the next pause shows its focus at once.
    pad(PadButton::Start);
    EXPECT_TRUE(world.stepUntil([&] { return focused() == "btnResume"; }, 0.2f));
}

TEST_F(ButtonFocusScenes, ArrowsMoveBetweenTheEndPanelsButtonsAndTheMouseDropsTheFocus) {
    openInPlay(firstLevel(true, content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    GameManager::ins->LevelFail(0);
    ASSERT_TRUE(world.stepUntil([&] { return shown("pnlFail"); }, 10));
    key(Key::Down);
    EXPECT_EQ(focused(), "btnRestart");
    EXPECT_TRUE(frameShown());
    key(Key::Down);
    EXPECT_EQ(focused(), "btnMainMenu");
    key(Key::Up);
    EXPECT_EQ(focused(), "btnRestart");

    dynamic_cast<engine::ScriptedInputBackend&>(*world.engine().inputBackend()).queue([](engine::InputState& s) {
        s.pointerPosition = {300, 200};
    });
    world.step();
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(frameShown());
}

TEST_F(ButtonFocusScenes, InPlayEnterPadAAndTheArrowsLeaveTheHudAlone) {
    openInPlay(firstLevel(true, content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    const int guided = GlobalValue::SeekerRockets(world.engine());
    ASSERT_TRUE(focus() && focus()->enabled());
    key(Key::Return);
    pad(PadButton::A);
    key(Key::Down);
    pad(PadButton::DpadLeft);
    world.step(30);
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(frameShown());
    EXPECT_FALSE(shown("pnlPause"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), guided) << "GUIDED was pressed";
}

TEST_F(ButtonFocusScenes, TheRocketsShopIsShownHoldsOffThePauseAndIsWorkedFromTheKeys) {
    openInPlay(firstLevel(true, content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    world.advance(1.5f); // the launcher drawn and ready
    GlobalValue::setSeekerRockets(world.engine(), 0);
    world.tap("Shoot");
    world.step();
    ASSERT_TRUE(shown("pnlRockets"));
    EXPECT_TRUE(drawn("btnBuy") && drawn("btnClose")) << "the shop is open but not on screen";
    // The shop holds the level: a pause would open under it, and CLOSE would run the level behind the pause.
    key(Key::P);
    EXPECT_FALSE(shown("pnlPause"));
    EXPECT_FLOAT_EQ(world.time().timeScale, GameManager::shopTimeScale);
    key(Key::Return);
    EXPECT_EQ(focused(), "btnBuy") << "of several buttons Enter first shows which one it presses";
    EXPECT_TRUE(shown("pnlRockets"));
    key(Key::Down);
    EXPECT_EQ(focused(), "btnClose");
    key(Key::Return);
    EXPECT_FALSE(shown("pnlRockets"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(ButtonFocusScenes, TheFocusFollowsFromTheMainMenuIntoTheLevelSelection) {
    world.prefs().setInt("Tutorial", 1); // seen: PLAY opens the level selection
    world.engine().scenes().loadImmediately("MainMenu");
    world.step(3);
    key(Key::Down);
    EXPECT_EQ(focused(), "btnPlay");
    key(Key::Return);
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().scenes().activeSceneName() == "LevelSelection"; }, 10));
    ASSERT_TRUE(world.stepUntil([&] { return !focused().empty(); }, 2)) << "the keys player lost the focus";
    EXPECT_EQ(focused(), "1") << "the first level's icon";

    // The reset asks first, and its safe answer is the one Enter shows first.
    ASSERT_TRUE(click("btnReset"));
    EXPECT_TRUE(world.stepUntil([&] { return focused() == "btnResetCancel"; }, 0.2f));
    key(Key::Return);
    EXPECT_FALSE(shown("pnlResetConfirm"));
}

TEST_F(ButtonFocusScenes, NextLevelFromTheKeysLeavesTheFocusOnTheFirstLevelOfTheSelection) {
    openInPlay(firstLevel(true, content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    GameManager::ins->LevelUP(0);
    ASSERT_TRUE(world.stepUntil([&] { return shown("pnlSuccess"); }, 10));
    key(Key::Return);
    ASSERT_EQ(focused(), "btnNext");
    key(Key::Return);
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().scenes().activeSceneName() == "LevelSelection"; }, 10));
    // Not whichever button was first while the icons still stood in a heap.
    ASSERT_TRUE(world.stepUntil([&] { return !focused().empty(); }, 0.5f));
    EXPECT_EQ(focused(), "1");
}

TEST_F(ButtonFocusScenes, AControlsRowWaitingForItsKeyAndAltEnterKeepTheirKeys) {
    world.engine().scenes().loadImmediately("MainMenu");
    world.step(3);
    ASSERT_TRUE(click("btnSettings"));
    world.step();
    ASSERT_TRUE(click("btnOpenControls"));
    world.step(3);
    key(Key::Down);
    ASSERT_EQ(focused(), "btnBindVerticalPlus");
    key(Key::Return); // the row listens
    key(Key::Right);  // and takes the arrow, which moves no focus
    EXPECT_EQ(focused(), "btnBindVerticalPlus");
    EXPECT_EQ(world.engine().input().findAxisBinding("Vertical")->positive, Key::Right);
    key(Key::Down);
    EXPECT_EQ(focused(), "btnBindVerticalMinus");

    // Alt+Enter switches the window, it presses nothing.
    world.pressKey(Key::LeftAlt);
    key(Key::Return);
    world.releaseKey(Key::LeftAlt);
    world.step();
    EXPECT_FALSE(world.engine().find("btnBindVerticalMinus")->getComponent<engine::KeyRebinder>()->isListening());
}

TEST_F(ButtonFocusScenes, TheTutorialsNextTakesEnterOnce) {
    world.engine().scenes().loadImmediately("MainMenu"); // the menus, and their focus, come along
    world.step(2);
    world.engine().scenes().loadImmediately("Tutorial");
    ASSERT_TRUE(world.stepUntil([&] { return shown("btnTutorialNext"); }, 10));
    auto* manager = world.engine().findObjectOfType<TutorialManager>();
    ASSERT_NE(manager, nullptr);
    const int step = manager->counter;
    key(Key::Return);
    world.step(3);
    EXPECT_EQ(manager->counter, step + 1);
    EXPECT_EQ(focused(), "");
}

} // namespace
