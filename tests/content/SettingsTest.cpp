// The settings screen of the game as shipped: what the player sets there is
// kept in the store at once, comes back at the next start and reaches the
// player's look and camera.

#include "content/Content.h"
#include "content/Settings.h"
#include "game/play/UIManager.h"
#include "game/player/camerarotate.h"
#include "game/player/playerrotate.h"
#include "platform/core/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "game/play/GameManager.h"
#include "platform/backend/null/NullBackends.h"
#include "tests/content/LevelFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using content::Settings;
using testing_support::TestWorld;

// Every test here begins on the main menu of a freshly started world. The helpers look objects up
// by name each time they are called, so they see whatever screen is up at that moment.
class SettingsScreen : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override { start(); }

    // Kept apart from SetUp() so that a test can call it again after world.restart() and go
    // through a second start over the same store. Content is registered before the scene is loaded
    // by name, and two steps are run before a test touches the menu.
    void start() {
        content::registerContent(world.engine());
        world.engine().scenes().loadImmediately("MainMenu");
        world.step(2);
    }

    // For names that have to be there: the result is dereferenced. Where absence is a valid
    // answer, the tests ask world.engine().find() and check the pointer.
    engine::GameObject& object(const std::string& name) {
        auto* found = world.engine().find(name);
        EXPECT_TRUE(found) << name;
        return *found;
    }
    // False covers a missing object, an object without a Button and a button that refuses the
    // click, so one ASSERT_TRUE at the call rules out all three.
    bool click(const std::string& name) {
        auto* found = world.engine().find(name);
        auto* button = found ? found->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    engine::Slider& slider(const std::string& name) { return *object(name).getComponent<engine::Slider>(); }
    // The words sit in a child object called "Caption", not on the button itself, so this suits
    // only controls built that way.
    std::string caption(const std::string& name) {
        return object(name).transform().find("Caption")->gameObject().getComponent<engine::Text>()->text;
    }
};

TEST_F(SettingsScreen, OpensFromTheMainMenuAndShowsTheDataDirectory) {
    // A closed panel is one that find() doesn't return, which is how this test tells closed from
    // open. A step is run after the clicks before it looks again.
    EXPECT_FALSE(world.engine().find("pnlSettings"));
    ASSERT_TRUE(click("btnSettings"));
    world.step();
    ASSERT_TRUE(world.engine().find("pnlSettings"));
    const std::string shown = object("txtDataDir").getComponent<engine::Text>()->text;
    EXPECT_NE(shown.find(world.dataDir().string()), std::string::npos) << shown;
    ASSERT_TRUE(click("btnOpenControls"));
    world.step();
    EXPECT_TRUE(world.engine().find("pnlControls"));
    ASSERT_TRUE(click("btnCloseControls"));
    ASSERT_TRUE(click("btnCloseSettings"));
    world.step();
    EXPECT_FALSE(world.engine().find("pnlSettings"));

    // Switched by F11 while the screen was closed: it shows the new mode.
    world.tapKey(engine::Key::F11);
    world.step();
    ASSERT_TRUE(click("btnSettings"));
    world.step();
    EXPECT_EQ(caption("btnFullscreen"), "FULLSCREEN");
}

// Settings that vanished at exit were the player's data lost.
TEST_F(SettingsScreen, EverySettingIsSavedAtOnceAndBackAtTheNextStart) {
    ASSERT_TRUE(click("btnSettings"));
    world.step();
    // Nothing from here to the restart calls save(), so whatever is read back afterwards was
    // stored by the controls themselves.
    slider("musicSlider").setValue(0.25f);
    slider("soundSlider").setValue(0.4f);
    slider("sensitivitySlider").setValue(2);
    slider("fovSlider").setValue(80);
    slider("hudScaleSlider").setValue(1.25f);
    // One press each takes invert and fullscreen from off to on, vsync from on to off, and the
    // touch controls to Always. The checks after the restart rely on those starting values.
    for (const char* toggle : {"btnInvertY", "btnFullscreen", "btnVsync", "btnTouchControls"})
        ASSERT_TRUE(click(toggle)) << toggle;
    EXPECT_EQ(caption("btnInvertY"), "ON");
    EXPECT_EQ(caption("btnTouchControls"), "ALWAYS");
    auto asset = engine::GameSettings::find(world.engine());
    EXPECT_FLOAT_EQ(asset->MusicVolume, 0.25f) << "the run's volume follows the slider";

    world.restart();
    start();
    // Three readers of the stored values are checked in turn: Settings::load() on the store, the
    // GameSettings of the new run, and the sliders of the reopened screen. One could be right
    // while another still showed a default.
    const Settings back = Settings::load(&world.prefs());
    EXPECT_FLOAT_EQ(back.lookSensitivity, 2);
    EXPECT_TRUE(back.invertY);
    EXPECT_FLOAT_EQ(back.fieldOfView, 80);
    EXPECT_FLOAT_EQ(back.hudScale, 1.25f);
    EXPECT_TRUE(back.fullscreen);
    EXPECT_FALSE(back.vsync);
    EXPECT_EQ(back.touchControls, content::TouchControlsMode::Always);
    asset = engine::GameSettings::find(world.engine());
    EXPECT_FLOAT_EQ(asset->MusicVolume, 0.25f);
    EXPECT_FLOAT_EQ(asset->SFXVolume, 0.4f);
    ASSERT_TRUE(click("btnSettings"));
    world.step();
    EXPECT_FLOAT_EQ(slider("musicSlider").value(), 0.25f) << "the slider shows the stored volume";
    EXPECT_FLOAT_EQ(slider("soundSlider").value(), 0.4f);
    EXPECT_FLOAT_EQ(slider("fovSlider").value(), 80);
}

TEST_F(SettingsScreen, LookSettingsReachThePlayerInALevelAndFromThePausePanel) {
    Settings chosen;
    chosen.lookSensitivity = 0.5f;
    chosen.fieldOfView = 90;
    // Saved after the fixture has already brought up the main menu, so the level has to pick these
    // values up itself and can't lean on what was applied at the start.
    chosen.save(world.prefs());
    world.engine().scenes().loadImmediately("MainScene");
    world.step(3);
    // Looking is split over two components: camerarotate holds the vertical angle, rotationY, and
    // playerrotate the horizontal one, rotationX. Both need the same scale, or the view would turn
    // faster along one axis than the other.
    auto* look = world.engine().findObjectOfType<camerarotate>();
    auto* turn = world.engine().findObjectOfType<playerrotate>();
    ASSERT_TRUE(look && turn);
    EXPECT_FLOAT_EQ(look->sensitivityScale, 0.5f);
    EXPECT_FLOAT_EQ(turn->sensitivityScale, 0.5f);
    EXPECT_FALSE(look->invertY);
    EXPECT_FLOAT_EQ(look->gameObject().getComponent<engine::Camera>()->fieldOfView, 90);

    // Changed mid-level, the live rig follows.
    UIManager::ins->Pause();
    world.step();
    ASSERT_TRUE(click("btnPauseSettings"));
    world.step();
    ASSERT_TRUE(click("btnInvertY"));
    slider("fovSlider").setValue(70);
    // No step is run between the controls and these checks, so the change has to reach the rig
    // within the call, while the game is still paused.
    EXPECT_TRUE(look->invertY);
    EXPECT_FLOAT_EQ(look->gameObject().getComponent<engine::Camera>()->fieldOfView, 70);

    // Inverted, the same mouse movement turns the view the other way.
    const float before = look->rotationY;
    world.axis("Mouse Y", 1);
    UIManager::ins->Resume();
    world.step(2);
    // A positive "Mouse Y" has to lower rotationY once invertY is on. The starting angle was read
    // before Resume(), so the whole movement falls after it.
    EXPECT_LT(look->rotationY, before);
}

TEST(Settings, StoredValuesOutOfRangeFallBackIntoIt) {
    struct Row {
        const char* key;
        float stored;
        // A pointer to member lets one loop compare a different setting in each row.
        float Settings::*field;
        float expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Finite values go to the nearer end of the range: 400 becomes the maximum field of view, -5
    // the minimum. NaN and infinity have no meaningful nearest end and give the default instead,
    // so an infinite HudScale must not come back as the maximum.
    const Row rows[] = {
        {"FieldOfView", 400, &Settings::fieldOfView, Settings::fieldOfViewRange.max},
        {"FieldOfView", -5, &Settings::fieldOfView, Settings::fieldOfViewRange.min},
        {"FieldOfView", nan, &Settings::fieldOfView, Settings{}.fieldOfView},
        {"LookSensitivity", 0, &Settings::lookSensitivity, Settings::sensitivityRange.min},
        {"MusicVolume", 7, &Settings::musicVolume, 1},
        {"SFXVolume", -1, &Settings::effectsVolume, 0},
        {"HudScale", std::numeric_limits<float>::infinity(), &Settings::hudScale, Settings{}.hudScale},
    };
    testing_support::TempDir dir;
    // Declared after dir and so destroyed before it: the store is gone before the directory object
    // that holds its file.
    auto prefs = engine::PrefsStore::open(dir / "prefs.sqlite");
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " " + std::to_string(row.stored));
        // Several rows share a key, and a value left from one row must not decide the next.
        prefs->deleteAll();
        prefs->setFloat(row.key, row.stored);
        EXPECT_FLOAT_EQ(Settings::load(prefs.get()).*row.field, row.expected);
    }
    prefs->deleteAll();
    // The mode is stored as a plain integer, so a number that is no mode can turn up; 9 has to
    // read as Automatic.
    prefs->setInt("TouchControls", 9);
    EXPECT_EQ(Settings::load(prefs.get()).touchControls, content::TouchControlsMode::Automatic);
}

} // namespace

namespace {

TEST_F(SettingsScreen, HudScaleSizesTheHudAndItsTextTogether) {
    world.engine().scenes().loadImmediately("MainScene");
    world.step(3);
    // The menus' HUD and the level's own readouts (cash, radar, guided rockets).
    struct Widget {
        std::string name;
        engine::RectTransform* rect;
        engine::Text* text;
        engine::Vec2 size, position;
        int font;
    };
    std::vector<Widget> widgets;
    for (const char* name : {"txtTime", "txtTotalCash", "CashLabel", "Radar", "btnRocket2", "txtGuidedRpg"}) {
        auto& o = object(name);
        auto* rect = o.getComponent<engine::RectTransform>();
        auto* text = o.getComponent<engine::Text>();
        ASSERT_TRUE(rect) << name;
        // The baseline is measured at the scale in force now, which has to be 1 for the
        // comparisons with 1.5 and with the return to 1 to hold. Widgets without a Text get font
        // 0, and the null pointer skips their font checks.
        widgets.push_back({name, rect, text, rect->sizeDelta, rect->anchoredPosition, text ? text->fontSize : 0});
    }

    Settings bigger = Settings::load(&world.prefs());
    bigger.hudScale = 1.5f;
    content::applySettings(world.engine(), bigger);
    world.step();
    for (const Widget& w : widgets) {
        if (w.text) {
            // Font sizes are whole numbers, rounded with halves going away from zero: a font of 15
            // gives 22.5 and so 23.
            EXPECT_EQ(w.text->fontSize, static_cast<int>(std::lround(w.font * 1.5f))) << w.name;
        }
        EXPECT_FLOAT_EQ(w.rect->sizeDelta.x, w.size.x * 1.5f) << w.name;
        EXPECT_FLOAT_EQ(w.rect->anchoredPosition.y, w.position.y * 1.5f)
            << w.name << ": its margin from the edge grows with it";
    }

    // Scaling has to start from the original layout. If it multiplied the current size, applying 1
    // after 1.5 would leave everything at 1.5.
    bigger.hudScale = 1;
    content::applySettings(world.engine(), bigger);
    world.step();
    for (const Widget& w : widgets) {
        if (w.text) {
            EXPECT_EQ(w.text->fontSize, w.font) << w.name << ": back to the same size, not scaled twice";
        }
        EXPECT_FLOAT_EQ(w.rect->sizeDelta.x, w.size.x) << w.name;
    }
}

} // namespace

namespace {

// The mouse turns the view by about a tenth of a degree a count, as desktop
// shooters do, and the stored sensitivity (kept from before as a multiple of
// the default) scales that.
struct StoredLook {
    const char* name;
    float stored; // < 0: nothing stored
    float degreesPerCount;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter in its
// messages; without it the struct would appear as raw bytes.
void PrintTo(const StoredLook& c, std::ostream* out) { *out << c.name; }

class MouseLook : public testing::TestWithParam<StoredLook> {};

TEST_P(MouseLook, DegreesPerCountFollowTheStoredSensitivity) {
    TestWorld world;
    // A negative value leaves the key out of the store altogether, which tests the default taken
    // when nothing was saved.
    if (GetParam().stored >= 0) world.prefs().setFloat("LookSensitivity", GetParam().stored);
    content::registerContent(world.engine());
    world.prefs().setInt("CurrentLevel", 1);
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    ASSERT_TRUE(playPastTheMissionCard(world));
    world.step(2);
    auto* turn = world.engine().findObjectOfType<playerrotate>();
    ASSERT_NE(turn, nullptr);
    const float before = turn->rotationX;
    // Being constexpr, it can be used in the lambda below without a capture.
    constexpr float counts = 50;
    static_cast<engine::ScriptedInputBackend*>(world.engine().inputBackend())->queue([](engine::InputState& s) {
        s.pointerLocked = true;
        s.pointerDelta = {counts, 0};
    });
    world.step();
    // At the default, 50 counts turn the view by 6 degrees, and 6 / 50 = 0.12; at twice the
    // sensitivity it is 12 degrees and 0.24. The tolerance of 0.002 a count allows 0.1 degree over
    // the whole movement.
    EXPECT_NEAR((turn->rotationX - before) / counts, GetParam().degreesPerCount, 0.002f);
}

// The last argument turns each row's name into part of the test's name, so names have to be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Stored, MouseLook,
                         testing::Values(StoredLook{"Nothing", -1, 0.12f}, StoredLook{"TheDefault", 1, 0.12f},
                                         StoredLook{"Twice", 2, 0.24f}, StoredLook{"Half", 0.5f, 0.06f},
                                         StoredLook{"TheHighest", 5, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
