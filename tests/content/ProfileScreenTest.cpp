// The profile screen of the main menu: its four values and their buttons,
// SAVE and LOAD through "player.dat", the saved profile shown at the next
// run, and the screen worked with the mouse, a touch, the keys and a pad.

#include "content/Content.h"
#include "game/progress/SaveFile.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/InputState.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

using engine::InputState;
using testing_support::TestWorld;

// Works the main menu's profile screen by the names of its objects: it presses buttons, reads the
// labels back and compares them with the save file on disk. SetUp loads the menu, and a test calls
// open() before it uses the screen's buttons and values. click() calls the button directly, which
// suits the tests of values and saving. The device tests at the end go through send(), tapKey() or
// tapPad() instead, so that pointer position and focus count too.
class ProfileScreen : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override { startRun(); }

    // Apart from SetUp so that a test can call it again after world.restart(). A failed ASSERT
    // here leaves only this function; in SetUp it also keeps the test body from running.
    void startRun() {
        content::registerContent(world.engine());
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
        world.step(2);
    }
    bool open() {
        if (!click("btnProfile")) return false;
        world.step();
        return shown("pnlProfile");
    }
    // Rests on find() not returning a closed panel: the tests expect null for pnlProfile both
    // before it is opened and after it is closed.
    bool shown(const std::string& name) { return world.engine().find(name) != nullptr; }
    // False when the object is missing, when it has no Button, or when the button itself reports
    // that the click did nothing.
    bool click(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* button = found ? found->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    std::string text(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* label = found ? found->getComponent<engine::Text>() : nullptr;
        // A missing label gives, say, "(no txtLevel)", so a comparison fails with the name in its
        // message. It also stays distinct from "", which the tests take as a label with nothing to
        // say.
        return label ? label->text : "(no " + name + ")";
    }
    // Level, health, experience and stamina as the screen shows them, a frame after a change.
    std::array<std::string, 4> values() {
        world.step();
        return {text("txtLevel"), text("txtHealth"), text("txtXp"), text("txtStamina")};
    }
    std::filesystem::path profileFile() { return world.dataDir() / "player.dat"; }

    // Input as the devices send it, seen from the next frame.
    void send(const engine::ScriptedInputBackend::Change& change) {
        auto* devices = dynamic_cast<engine::ScriptedInputBackend*>(world.engine().inputBackend());
        // The cast gives null if the world runs on another input backend. The ASSERT leaves only
        // send(), so the caller goes on, but the test is already marked as failed.
        ASSERT_NE(devices, nullptr);
        devices->queue(change);
        world.step();
    }
    engine::Vec2 centreOf(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* rect = found ? found->getComponent<engine::RectTransform>() : nullptr;
        // The negative position stands for "not found"; pointerPress() tests for it before sending
        // anything.
        return rect ? rect->screenRect().center() : engine::Vec2{-1};
    }
    // Empty when nothing has the focus, which padPress() uses to tell the first press from the
    // later ones.
    std::string focused() {
        auto* focus = world.engine().findObjectOfType<engine::ButtonFocus>();
        return focus && focus->focused() ? focus->focused()->gameObject().name() : "";
    }
    // Presses `step` until `name` has the focus (at most 20 times), then `submit`.
    bool pressOn(const std::string& name, const std::function<void()>& step, const std::function<void()>& submit) {
        for (int i = 0; i < 20 && focused() != name; ++i) step();
        // The loop also ends when its tries run out, so the focus is checked again before
        // submitting; otherwise another button could be pressed.
        if (focused() != name) return false;
        submit();
        world.step();
        return true;
    }
};

TEST_F(ProfileScreen, OpensFromTheMainMenuWithTheStartingValues) {
    EXPECT_FALSE(shown("pnlProfile"));
    ASSERT_TRUE(open());
    EXPECT_FALSE(world.log().contains("Save file not found")) << "opening looks for a save quietly";
    // The other tests count from these starting values.
    EXPECT_EQ(values(), (std::array<std::string, 4>{"3", "40", "10", "50"}));
    EXPECT_EQ(text("txtProfileStatus"), "") << "nothing saved, nothing said";
    ASSERT_TRUE(click("btnCloseProfile"));
    world.step();
    EXPECT_FALSE(shown("pnlProfile"));
    // Opened again so that Escape has an open screen to close.
    ASSERT_TRUE(open());
    world.tapKey(engine::Key::Escape);
    world.step();
    EXPECT_FALSE(shown("pnlProfile")) << "Escape closes it too";
}

TEST_F(ProfileScreen, EachButtonChangesItsOwnValueByItsStep) {
    struct Case {
        const char* button;
        std::array<std::string, 4> after;
    };
    // The cases run in this order on one screen with no reset between them, so each row includes
    // what the rows before it did. Each pair undoes itself: health goes 40 to 50 and back to 40,
    // stamina 50 to 45 and back to 50. A case added or moved changes the rows after it unless its
    // effect is undone.
    const Case cases[] = {
        {"btnLevelPlus", {"4", "40", "10", "50"}},    {"btnLevelMinus", {"3", "40", "10", "50"}},
        {"btnHealthPlus", {"3", "50", "10", "50"}},   {"btnHealthMinus", {"3", "40", "10", "50"}},
        {"btnXpPlus", {"3", "40", "20", "50"}},       {"btnXpMinus", {"3", "40", "10", "50"}},
        {"btnStaminaMinus", {"3", "40", "10", "45"}}, {"btnStaminaPlus", {"3", "40", "10", "50"}},
    };
    ASSERT_TRUE(open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(click(c.button));
        EXPECT_EQ(values(), c.after);
    }
    // No limits: values go below zero.
    for (int i = 0; i < 11; ++i) ASSERT_TRUE(click("btnStaminaMinus"));
    // Stamina is back at 50 after the cases; eleven steps of 5 take off 55, which leaves -5.
    EXPECT_EQ(values()[3], "-5");
}

TEST_F(ProfileScreen, SaveWritesPlayerDatAndLoadBringsItBack) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(click("btnLevelPlus"));
    ASSERT_TRUE(click("btnStaminaMinus"));
    ASSERT_TRUE(click("btnSaveProfile"));
    EXPECT_EQ(text("txtProfileStatus"), "Saved");
    // Read from the disk rather than from the screen, so that a label saying "Saved" is not
    // enough.
    const auto file = SaveFile::readPlayerData(profileFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->level, 4);
    EXPECT_EQ(file->health, 40);
    EXPECT_EQ(file->xp, 10);
    EXPECT_FLOAT_EQ(file->stamina, 45);

    // A change made after saving gives LOAD something to undo: health shows 50 here and must
    // return to the saved 40, while level 4 and stamina 45 stay.
    ASSERT_TRUE(click("btnHealthPlus"));
    EXPECT_EQ(values()[1], "50");
    EXPECT_EQ(text("txtProfileStatus"), "") << "the screen no longer shows what was saved";
    ASSERT_TRUE(click("btnLoadProfile"));
    EXPECT_EQ(values(), (std::array<std::string, 4>{"4", "40", "10", "45"}));
    EXPECT_EQ(text("txtProfileStatus"), "Loaded the saved profile");
}

TEST_F(ProfileScreen, LoadWithNothingSavedSaysSoAndKeepsTheValues) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(click("btnXpPlus"));
    ASSERT_TRUE(click("btnLoadProfile"));
    // Experience keeps its unsaved 20, so a failed load must not fall back to the starting 10.
    EXPECT_EQ(values(), (std::array<std::string, 4>{"3", "40", "20", "50"}));
    EXPECT_EQ(text("txtProfileStatus"), "No profile saved yet");
    // Exactly one line, from the LOAD press: opening the screen looked for the file too, but must
    // not log that it is missing.
    EXPECT_EQ(world.log().count("Save file not found in " + profileFile().string()), 1u);
    EXPECT_FALSE(std::filesystem::exists(profileFile()));
}

TEST_F(ProfileScreen, AnUnreadableSaveIsSaidAndKeptAsideAtTheNextSave) {
    {
        // The inner block closes the stream, and so flushes it, before the screen is opened and
        // reads the file.
        std::ofstream out(profileFile(), std::ios::binary);
        out << "not a profile";
    }
    ASSERT_TRUE(open());
    EXPECT_EQ(text("txtProfileStatus"), "The saved profile could not be read");
    EXPECT_EQ(values(), (std::array<std::string, 4>{"3", "40", "10", "50"}));
    ASSERT_TRUE(click("btnSaveProfile"));
    // The new save must be readable under the usual name, while the loop below looks for the
    // damaged one under another.
    EXPECT_TRUE(SaveFile::readPlayerData(profileFile()));
    bool keptAside = false;
    // The directory is searched because only the start of the kept file's name is fixed here; what
    // follows "damaged-" is left open.
    for (const auto& entry : std::filesystem::directory_iterator(world.dataDir()))
        keptAside = keptAside || entry.path().filename().string().starts_with("player.dat.damaged-");
    EXPECT_TRUE(keptAside);
}

TEST_F(ProfileScreen, TheNextRunOpensOnTheSavedProfile) {
    ASSERT_TRUE(open());
    ASSERT_TRUE(click("btnLevelPlus"));
    ASSERT_TRUE(click("btnHealthMinus"));
    ASSERT_TRUE(click("btnSaveProfile"));
    // The save must outlast the restart, and startRun() is needed again to register the content
    // and load the menu. Level 4 and health 30 both differ from the starting 3 and 40, so fresh
    // defaults cannot pass for a loaded profile.
    world.restart();
    startRun();
    ASSERT_TRUE(open());
    EXPECT_EQ(values(), (std::array<std::string, 4>{"4", "30", "10", "50"}));
    EXPECT_EQ(text("txtProfileStatus"), "Loaded the saved profile");
}

// Opening the screen, then pressing Level's +1 and SAVE, with one device.
struct DeviceCase {
    const char* name;
    // Takes the base fixture because ProfileOnADevice is declared only further down; returns false
    // when the button could not be reached.
    std::function<bool(ProfileScreen&, const std::string&)> press;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DeviceCase. Failure messages then show the device's name.
void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

// WithParamInterface rather than TestWithParam: ProfileScreen already derives from testing::Test,
// and TestWithParam would bring in a second copy of that base.
class ProfileOnADevice : public ProfileScreen, public ::testing::WithParamInterface<DeviceCase> {
public:
    // Down and up at the button's middle, a frame apart.
    bool pointerPress(const std::string& name, bool touch) {
        const engine::Vec2 at = centreOf(name);
        if (at.x < 0) return false;
        if (touch) {
            send([at](InputState& s) { s.touches.push_back({5, at, true, false}); });
            // Relies on the touch added by the change before still being in the list, and marks it
            // as ended where it began.
            send([at](InputState& s) {
                for (auto& t : s.touches) t.ended = true;
            });
        } else {
            // Position and button are set in one change, so the press cannot land where the
            // pointer was before. The release repeats the position to end over the same button.
            send(
                [at](InputState& s) { s.pointerPosition = at, s.setPointerButton(engine::PointerButton::Left, true); });
            send([at](InputState& s) {
                s.pointerPosition = at, s.setPointerButton(engine::PointerButton::Left, false);
            });
        }
        world.step();
        return true;
    }
    bool keyPress(const std::string& name) {
        // Tab moves the focus, with a step after each tap so that focused() is up to date when
        // pressOn() checks it; Return then presses the button.
        return pressOn(
            name, [&] { world.tapKey(engine::Key::Tab), world.step(); }, [&] { world.tapKey(engine::Key::Return); });
    }
    // The d-pad towards the button, along the longer way first, as a pad player would.
    bool padPress(const std::string& name) {
        const engine::Vec2 target = centreOf(name);
        for (int i = 0; i < 20 && focused() != name; ++i) {
            engine::PadButton way = engine::PadButton::DpadDown; // with nothing focused, shows the focus
            if (!focused().empty()) {
                // Screen y grows downwards here, so a positive d.y means down. With d = (30, -120)
                // the vertical way is longer and negative, and the pad presses up. The way is
                // worked out anew after each move, since the focus may land off the straight line.
                const engine::Vec2 d = target - centreOf(focused());
                way = std::abs(d.x) > std::abs(d.y)
                    ? (d.x > 0 ? engine::PadButton::DpadRight : engine::PadButton::DpadLeft)
                    : (d.y > 0 ? engine::PadButton::DpadDown : engine::PadButton::DpadUp);
            }
            world.tapPad(way), world.step();
        }
        if (focused() != name) return false;
        world.tapPad(engine::PadButton::A);
        world.step(2);
        return true;
    }
};

// One pass through the whole screen with a single device. Each press must reach its button by that
// device's own means, and level 4 in the file shows that both +1 and SAVE took effect.
TEST_P(ProfileOnADevice, OpensChangesAndSaves) {
    const DeviceCase& c = GetParam();
    ASSERT_TRUE(c.press(*this, "btnProfile")) << "PROFILE not reached";
    ASSERT_TRUE(shown("pnlProfile"));
    ASSERT_TRUE(c.press(*this, "btnLevelPlus")) << "+1 not reached";
    EXPECT_EQ(values()[0], "4");
    ASSERT_TRUE(c.press(*this, "btnSaveProfile")) << "SAVE not reached";
    const auto file = SaveFile::readPlayerData(profileFile());
    ASSERT_TRUE(file);
    EXPECT_EQ(file->level, 4);
    ASSERT_TRUE(c.press(*this, "btnCloseProfile")) << "BACK not reached";
    EXPECT_FALSE(shown("pnlProfile"));
}

INSTANTIATE_TEST_SUITE_P(Devices, ProfileOnADevice,
                         ::testing::Values(DeviceCase{"Mouse",
                                                      [](ProfileScreen& f, const std::string& b) {
                                                          // The downcast holds because the test passes itself
                                                          // as the fixture, and it is a ProfileOnADevice. The
                                                          // same goes for the other three devices.
                                                          return static_cast<ProfileOnADevice&>(f).pointerPress(b,
                                                                                                                false);
                                                      }},
                                           DeviceCase{"Touch",
                                                      [](ProfileScreen& f, const std::string& b) {
                                                          return static_cast<ProfileOnADevice&>(f).pointerPress(b,
                                                                                                                true);
                                                      }},
                                           DeviceCase{"Keys",
                                                      [](ProfileScreen& f, const std::string& b) {
                                                          return static_cast<ProfileOnADevice&>(f).keyPress(b);
                                                      }},
                                           DeviceCase{"Pad",
                                                      [](ProfileScreen& f, const std::string& b) {
                                                          return static_cast<ProfileOnADevice&>(f).padPress(b);
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
