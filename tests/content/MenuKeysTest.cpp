// The desktop's keys and window events in the shipped menus: Escape goes
// back one screen, F11 and Alt+Enter switch the window mode, a window that
// loses the keyboard pauses the level, and the touch buttons follow the
// touch controls setting.

#include "content/Content.h"
#include "content/Settings.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputAxes.h"
#include "platform/input/KeyChange.h"
#include "platform/localization/Localization.h"
#include "platform/net/UrlOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

namespace {

using content::Settings;
using content::TouchControlsMode;
using testing_support::TestWorld;

// Drives the shipped scenes with scripted keys, pad buttons and window events, and reads the
// outcome from what is on screen and what is stored. Input is queued or tapped first and takes
// effect when the world is stepped, so a step comes between a press and its check. Panels are
// found by name, settings are read back from the prefs, and key bindings from the input system or
// the row captions.
class MenuKeys : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override {
        // Static, so it would keep the value an earlier test left behind.
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
    }
    void open(const std::string& scene) {
        world.engine().scenes().loadImmediately(scene);
        world.step(3);
    }
    bool shown(const std::string& name) { return world.engine().find(name) != nullptr; }
    bool click(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* button = found ? found->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    void queue(engine::ScriptedInputBackend::Change change) {
        // The cast is to a reference: a backend that is not the scripted one throws here instead
        // of silently dropping the event.
        dynamic_cast<engine::ScriptedInputBackend&>(*world.engine().inputBackend()).queue(std::move(change));
    }
    // Loads the settings afresh from the prefs, so a switch of window mode must have been saved to
    // be seen.
    bool fullscreenSetting() { return Settings::load(&world.prefs()).fullscreen; }
};

TEST_F(MenuKeys, EscapeGoesBackOneScreen) {
    open("MainMenu");
    ASSERT_TRUE(click("btnSettings"));
    world.step();
    ASSERT_TRUE(click("btnOpenControls"));
    world.step();
    // The controls screen lies over the settings and does not replace them, which is why it takes
    // two Escapes to get back to the menu.
    ASSERT_TRUE(shown("pnlControls") && shown("pnlSettings"));

    // Escape on a row waiting for its key cancels the row, nothing more.
    ASSERT_TRUE(click("btnBindJump"));
    world.step();
    world.tapKey(engine::Key::Escape);
    world.step();
    EXPECT_TRUE(shown("pnlControls"));
    // The cancelled row must keep its old key: Escape is neither bound to Jump nor does it leave
    // Jump without a key.
    EXPECT_EQ(world.engine().input().findButtonBinding("Jump")->keys, std::vector<engine::Key>{engine::Key::Space});

    world.tapKey(engine::Key::Escape);
    world.step();
    EXPECT_FALSE(shown("pnlControls"));
    EXPECT_TRUE(shown("pnlSettings"));
    world.tapKey(engine::Key::Escape);
    world.step();
    EXPECT_FALSE(shown("pnlSettings"));
    EXPECT_TRUE(shown("btnPlay")) << "back on the main menu";
    world.tapKey(engine::Key::Escape);
    world.step();
    EXPECT_TRUE(shown("btnPlay")) << "nothing further back to go";
}

TEST_F(MenuKeys, F11AndAltEnterSwitchTheWindowMode) {
    open("MainMenu");
    ASSERT_FALSE(fullscreenSetting());
    world.tapKey(engine::Key::F11);
    world.step();
    EXPECT_TRUE(fullscreenSetting());
    // Alt is held across the step in which Return goes down and released only afterwards, so that
    // step sees both keys together.
    world.pressKey(engine::Key::LeftAlt);
    world.tapKey(engine::Key::Return);
    world.step();
    world.releaseKey(engine::Key::LeftAlt);
    EXPECT_FALSE(fullscreenSetting());
    world.tapKey(engine::Key::Return);
    world.step();
    EXPECT_FALSE(fullscreenSetting()) << "Enter alone is no switch";
}

TEST_F(MenuKeys, LosingTheKeyboardPausesALevelUnderWay) {
    open("MainMenu");
    // The same event is sent to the menu and to a level, to show that only a level reacts to it.
    queue([](engine::InputState& s) { s.focusLost = true; });
    world.step();
    EXPECT_TRUE(shown("btnPlay")) << "the menu has nothing to pause";

    open("MainScene");
    ASSERT_FALSE(shown("pnlPause"));
    queue([](engine::InputState& s) { s.focusLost = true; });
    world.step(2);
    EXPECT_TRUE(shown("pnlPause"));
    EXPECT_FLOAT_EQ(world.time().timeScale, UIManager::pausedTimeScale);
}

TEST_F(MenuKeys, TouchButtonsFollowTheSetting) {
    struct Row {
        TouchControlsMode mode;
        bool touchUsed;
        bool shown;
    };
    // Automatic follows whether touch was used last. Always and Never are paired with the opposite
    // touch state, so they pass only if the setting overrules it.
    const Row rows[] = {
        {TouchControlsMode::Automatic, false, false},
        {TouchControlsMode::Automatic, true, true},
        {TouchControlsMode::Always, false, true},
        {TouchControlsMode::Never, true, false},
    };
    open("MainScene");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(content::touchControlsName(row.mode)) + (row.touchUsed ? " touched" : ""));
        // Loads, changes one field and saves, which leaves the other settings alone. The scene
        // stays open, so the buttons must pick up the new mode without a reload.
        Settings s = Settings::load(&world.prefs());
        s.touchControls = row.mode;
        s.save(world.prefs());
        queue([used = row.touchUsed](engine::InputState& state) { state.touchLastUsed = used; });
        world.step(31);
        EXPECT_EQ(shown("Stick"), row.shown);
        EXPECT_TRUE(shown("LookArea")) << "the mouse look still starts on a click";
    }
}

TEST_F(MenuKeys, ControlsScreenSaysWhenAKeyMovesAndCoversEveryAction) {
    open("MainMenu");
    ASSERT_TRUE(click("btnControls"));
    world.step();
    for (const char* row : {"btnBindVerticalPlus", "btnBindVerticalMinus", "btnBindHorizontalMinus",
                            "btnBindHorizontalPlus", "btnBindFire1", "btnBindAim", "btnBindReload", "btnBindJump",
                            "btnBindCrouch", "btnBindFire2", "btnBindCycleWeapons", "btnBindThrowGrenade",
                            "btnBindMelee", "btnBindShoot", "btnBindSlowMotion", "btnBindPauseGame"})
        EXPECT_TRUE(shown(row)) << row;

    ASSERT_TRUE(click("btnBindJump"));
    world.step();
    // C belongs to Crouch, so binding it to Jump swaps the two: Jump goes from space to c and
    // Crouch takes the space that Jump gave up. No action is left without a key.
    world.tapKey(engine::Key::C);
    world.step();
    const auto caption = [&](const char* name) {
        // The visible words sit on the button's child named Caption, not on the button itself.
        return world.engine().find(name)->transform().find("Caption")->gameObject().getComponent<engine::Text>()->text;
    };
    EXPECT_EQ(caption("btnBindJump"), "Jump: c / pad a");
    EXPECT_EQ(caption("btnBindCrouch"), "Crouch: space / pad b") << "the other row shows its new key at once";
    const std::string status = world.engine().find("txtControlsStatus")->getComponent<engine::Text>()->text;
    EXPECT_EQ(status, "c was on Crouch: Crouch is now on space");

    ASSERT_TRUE(click("btnBindJump"));
    world.step();
    // F11 switches the window mode, so the row must refuse it, keep c and give the reason in the
    // status line.
    world.tapKey(engine::Key::F11);
    world.step();
    EXPECT_EQ(caption("btnBindJump"), "Jump: c / pad a");
    EXPECT_NE(world.engine().find("txtControlsStatus")->getComponent<engine::Text>()->text.find("kept for the menus"),
              std::string::npos);

    // A pad button moves the same way, and is told the same way.
    ASSERT_TRUE(click("btnBindJump"));
    world.step();
    world.tapPad(engine::PadButton::B);
    world.step();
    // Keys and pad buttons swap separately: a and b change places while Jump keeps c and Crouch
    // keeps space from the earlier swap.
    EXPECT_EQ(caption("btnBindJump"), "Jump: c / pad b");
    EXPECT_EQ(caption("btnBindCrouch"), "Crouch: space / pad a");
    EXPECT_EQ(world.engine().find("txtControlsStatus")->getComponent<engine::Text>()->text,
              "pad b was on Crouch: Crouch is now on pad a");

    ASSERT_TRUE(click("btnResetControls"));
    world.step();
    EXPECT_EQ(caption("btnBindJump"), "Jump: space / pad a") << "the defaults bring the pad buttons back too";
    EXPECT_EQ(caption("btnBindCrouch"), "Crouch: c / pad b");
}

// The training ground's instructions and the controls screen name the same
// keys; a misspelt binding in the texts would read "no key".
TEST_F(MenuKeys, TrainingTextsNameTheBoundKeys) {
    for (const char* term : {"Move", "Aim", "Fire", "Guided", "Switch", "Run", "Jump"}) {
        SCOPED_TRACE(term);
        const std::string raw = world.engine().system<engine::Localization>().text(std::string("Tutorial/") + term);
        // Puts the bound key's name where the raw text has a {key: marker. The raw text must
        // contain a marker, and the finished one must have neither a marker left over nor the
        // words used for an unknown binding.
        const std::string shown = engine::withKeyNames(world.engine().input(), raw);
        EXPECT_NE(raw.find("{key:"), std::string::npos) << "names a key: " << raw;
        EXPECT_EQ(shown.find("no key"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("{key:"), std::string::npos) << shown;
    }
}

TEST_F(MenuKeys, ThePauseKeyOrThePadsStartPausesAndResumesALevel) {
    // Kept as functions so that the key and the pad button go through exactly the same checks.
    const std::function<void()> presses[] = {[&] { world.tapKey(engine::Key::P); },
                                             [&] { world.tapPad(engine::PadButton::Start); }};
    for (const auto& press : presses) {
        // Loaded anew for each way of pressing, so the second one also starts from a level that is
        // not paused.
        open("MainScene");
        press();
        world.step();
        EXPECT_TRUE(shown("pnlPause"));
        // The same press must undo the pause, and the clock must be back at normal speed, not just
        // the panel gone.
        press();
        world.step();
        EXPECT_FALSE(shown("pnlPause"));
        EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    }
}

} // namespace

namespace {

TEST_F(MenuKeys, MoreGamesWithoutABrowserSaysSoOnScreen) {
    open("MainMenu");
    // Set before the click: this launcher reports failure, as on a machine without a browser, and
    // keeps the test from opening a real one.
    world.engine().system<engine::UrlOpener>().setLauncher([](const std::string&) { return false; });
    ASSERT_TRUE(click("btnMore"));
    world.step();
    const std::string notice = world.engine().find("txtMoreGames")->getComponent<engine::Text>()->text;
    EXPECT_NE(notice.find("No web browser"), std::string::npos) << notice;
    EXPECT_NE(notice.find("https://"), std::string::npos) << "the address is there to type in: " << notice;
}

} // namespace
