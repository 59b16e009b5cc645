// The shipped "Tutorial" scene played through headless, each step's action
// performed through the virtual input layer as the keyboard, a pad or the
// touch controls would; then the main menu's play goes to the level selection.
#include "content/Content.h"
#include "content/Settings.h"
#include "game/player/weaponselector.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/ads/AdOverlay.h"
#include "platform/controls/TouchControlsBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

class TutorialScene : public ::testing::Test {
protected:
    TestWorld world;
    engine::Ref<TutorialManager> manager;

    void SetUp() override {
        content::registerContent(world.engine());
        ASSERT_TRUE(world.engine().scenes().loadImmediately("Tutorial"));
        world.step();
        auto* found = world.engine().findObjectOfType<TutorialManager>();
        ASSERT_NE(found, nullptr);
        manager = *found;
    }

    std::string scene() { return world.engine().scenes().activeSceneName(); }
    bool shown(const std::string& name) {
        auto* object = world.engine().find(name);
        return object && object->activeInHierarchy();
    }
    bool click(const std::string& name) {
        auto* object = world.engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    // Until step `index` is current and its instruction has started typing.
    bool reach(int index) {
        return world.stepUntil([&] { return manager && manager->counter == index && !manager->txtIns->text.empty(); },
                               10);
    }
    bool leaves(int index) {
        return world.stepUntil([&] { return !manager || manager->counter != index; }, 10);
    }
    // Whether a press at the middle of the control lands on it, not on
    // something drawn over it.
    bool takesPresses(engine::GameObject& control) {
        auto* rect = control.getComponent<engine::RectTransform>();
        engine::Graphic* hit =
            rect ? world.engine().system<engine::UiSystem>().hitTest(rect->screenRect().center()) : nullptr;
        return hit && &hit->gameObject() == &control;
    }
    void hold(const std::string& button, int frames) {
        world.press(button);
        world.step(frames);
        world.release(button);
        world.step();
    }
};

TEST_F(TutorialScene, EnterUnderAnAdLeavesTheStepAlone) {
    ASSERT_TRUE(reach(0));
    auto& ad = world.create("Ad").addComponent<engine::AdOverlay>();
    ad.autoDismiss = false;
    ad.build(nullptr);
    world.tapKey(engine::Key::Return);
    world.step(5);
    EXPECT_EQ(manager->counter, 0) << "NEXT was pressed under the ad";
    ad.closeAd();
    world.step(2);
    world.tapKey(engine::Key::Return);
    EXPECT_TRUE(leaves(0));
}

struct Drill {
    const char* step;
    std::function<void(TestWorld&)> act;
    const char* highlighted; // the control drawn over the overlay, if any
};

TEST_F(TutorialScene, EveryStepIsDoneThroughTheInputLayerAndTheEndOpensTheLevelSelection) {
    ASSERT_TRUE(reach(0));
    EXPECT_TRUE(shown("pnlIns"));
    EXPECT_TRUE(shown("btnTutorialNext"));
    // Enter stands for the Next button.
    world.tapKey(engine::Key::Return);
    ASSERT_TRUE(leaves(0));

    const std::vector<Drill> drills = {
        {"look",
         [](TestWorld& w) {
             // Right and back again, so the range is ahead for the shooting
             // drills; set every frame, as the touch pad republishes the look
             // axes on each frame.
             for (float sweep : {1.0f, -1.0f})
                 for (int frame = 0; frame < 20; ++frame) {
                     w.axis("Mouse X", sweep);
                     w.step();
                 }
         },
         "LookArea"},
        {"move",
         [](TestWorld& w) {
             w.axis("Vertical", 1);
             w.step(30);
             w.axis("Vertical", 0);
         },
         "Stick"},
        {"aim", [this](TestWorld&) { hold("Aim", 10); }, "Aim"},
        {"fire", [this](TestWorld&) { hold("Fire1", 10); }, "Fire1"},
        {"guided", [this](TestWorld&) { hold("Shoot", 2); }, "Shoot"},
        {"switch", [this](TestWorld&) { hold("CycleWeapons", 2); }, "CycleWeapons"},
        {"run",
         [](TestWorld& w) {
             w.press("Fire2");
             w.axis("Vertical", 1);
             w.step(90);
             w.release("Fire2");
             w.axis("Vertical", 0);
         },
         "Fire2"},
        {"jump", [this](TestWorld&) { hold("Jump", 5); }, "Jump"},
    };
    std::vector<engine::GameObject*> highlighted;
    for (std::size_t i = 0; i < drills.size(); ++i) {
        const Drill& drill = drills[i];
        SCOPED_TRACE(drill.step);
        const int index = static_cast<int>(i) + 1;
        ASSERT_TRUE(reach(index));
        auto* control = world.engine().find(drill.highlighted);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(&control->transform().parent()->children().back()->gameObject(), control)
            << "the step's control is drawn over the overlay";
        EXPECT_FALSE(shown("btnTutorialNext")) << "an action step is done by doing it";
        drill.act(world);
        ASSERT_TRUE(leaves(index));
        EXPECT_TRUE(manager->tutorial[static_cast<std::size_t>(index)].isClear);
        highlighted.push_back(control);
        // Sent back behind its siblings, a control must still be usable.
        for (engine::GameObject* done : highlighted) {
            if (done->name() != "LookArea") {
                EXPECT_TRUE(takesPresses(*done)) << done->name();
            }
        }
    }

    const int last = static_cast<int>(drills.size()) + 1;
    ASSERT_TRUE(reach(last));
    EXPECT_TRUE(shown("btnTutorialNext"));
    ASSERT_TRUE(click("btnTutorialNext"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});

    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
    world.step(2);
    ASSERT_TRUE(click("btnPlay"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(TutorialScene, NothingCountsBeforeItsStep) {
    ASSERT_TRUE(reach(0));
    // Every drill at once while the welcome is read: only Next moves on.
    world.axis("Mouse X", 1);
    world.axis("Vertical", 1);
    for (const char* button : {"Aim", "Fire1", "Shoot", "CycleWeapons", "Fire2", "Jump"}) world.press(button);
    world.advance(5);
    EXPECT_EQ(manager->counter, 0);
}

// The steps of the shipped tutorial, in order.
enum Step { Welcome, Look, Move };

// Played from the main menu, as the game opens it: the menus and their
// button focus come along.
class TutorialFromTheMenu : public TutorialScene {
protected:
    void SetUp() override {
        content::registerContent(world.engine());
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
        world.step(2);
        ASSERT_TRUE(world.engine().scenes().loadImmediately("Tutorial"));
        world.step();
        auto* found = world.engine().findObjectOfType<TutorialManager>();
        ASSERT_NE(found, nullptr);
        manager = *found;
    }
    void pad(engine::PadButton b) { world.tapPad(b), world.step(); }
    std::string focused() {
        auto* focus = world.engine().findObjectOfType<engine::ButtonFocus>();
        return focus && focus->focused() ? focus->focused()->gameObject().name() : "";
    }
};

TEST_F(TutorialFromTheMenu, APadPlayerSkipsFromThePause) {
    ASSERT_TRUE(reach(Welcome));
    pad(engine::PadButton::Start);
    ASSERT_TRUE(shown("pnlTutorialPause"));
    EXPECT_LT(world.time().timeScale, 0.01f);
    pad(engine::PadButton::DpadDown);
    EXPECT_EQ(focused(), "btnTutorialResume") << "the first press shows the focus";
    pad(engine::PadButton::DpadDown);
    ASSERT_EQ(focused(), "btnTutorialSkip");
    pad(engine::PadButton::A);
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

// The d-pad and A used on the pause panel are the panel's: the walking step
// under it is not done, nor is NEXT pressed; Start resumes.
TEST_F(TutorialFromTheMenu, ThePausePanelKeepsItsPressesFromTheSteps) {
    ASSERT_TRUE(reach(Welcome));
    manager->Next();
    manager->Next();
    ASSERT_TRUE(reach(Move));
    world.advance(3); // typed out
    pad(engine::PadButton::Start);
    ASSERT_TRUE(shown("pnlTutorialPause"));
    for (auto b : {engine::PadButton::DpadDown, engine::PadButton::DpadUp, engine::PadButton::DpadLeft,
                   engine::PadButton::DpadRight, engine::PadButton::DpadDown})
        pad(b);
    ASSERT_EQ(focused(), "btnTutorialSkip");
    pad(engine::PadButton::DpadUp);
    pad(engine::PadButton::A); // RESUME
    EXPECT_FALSE(shown("pnlTutorialPause"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
    world.advance(5);
    EXPECT_EQ(manager->counter, Move) << "the d-pad on the panel walked the step";
    EXPECT_TRUE(shown("pnlIns")) << "the step took the panel's presses for walking";

    pad(engine::PadButton::Start);
    ASSERT_TRUE(shown("pnlTutorialPause"));
    pad(engine::PadButton::Start);
    EXPECT_FALSE(shown("pnlTutorialPause"));
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(TutorialScene, SkipMarksTheTutorialSeen) {
    ASSERT_TRUE(click("btnSkipTutorial"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
}

} // namespace

namespace {

using engine::InputState;
using engine::Key;
using engine::PadAxis;
using engine::PadButton;
using engine::PointerButton;
using Change = engine::ScriptedInputBackend::Change;

// One drill on a real device: what to change on each frame of the hold, and
// what to put back afterwards.
struct DeviceDrill {
    int frames;
    Change during;
    Change after;
};

struct DeviceCase {
    const char* name;
    Change next; // held a few frames: stands for the Next button
    Change nextUp;
    std::vector<DeviceDrill> drills; // look, move, aim, fire, guided, switch, run, jump
};

void PrintTo(const DeviceCase& c, std::ostream* out) { *out << c.name; }

Change key(Key k, bool down) {
    return [k, down](InputState& s) { s.setKey(k, down); };
}
Change pad(PadButton b, bool down) {
    return [b, down](InputState& s) { s.setPadButton(b, down); };
}
Change padAxis(PadAxis a, float value) {
    return [a, value](InputState& s) { s.padAxes[static_cast<std::size_t>(a)] = value; };
}
Change both(Change a, Change b) {
    return [a, b](InputState& s) { a(s), b(s); };
}
// Mouse look and the mouse buttons count while the pointer is locked to the view.
Change mouse(engine::Vec2 delta) {
    return [delta](InputState& s) { s.pointerLocked = true, s.pointerDelta = delta; };
}
Change mouseButton(PointerButton b, bool down) {
    return [b, down](InputState& s) { s.pointerLocked = true, s.setPointerButton(b, down); };
}
const Change nothing = [](InputState&) {};
// Right for `frames`, then left as long, so the range is ahead again for the shooting drills.
Change sweep(int frames, std::function<void(InputState&, float)> turn) {
    auto frame = std::make_shared<int>(0);
    return [frames, turn, frame](InputState& s) { turn(s, (*frame)++ < frames ? 1.0f : -1.0f); };
}

DeviceCase keyboardAndMouse() {
    return {"KeyboardAndMouse",
            key(Key::Return, true),
            key(Key::Return, false),
            {
                // Right and back, half a turn in all (75 counts a frame).
                {40,
                 sweep(20,
                       [](InputState& s, float way) {
                           mouse({75 * way, 0})(s);
                       }),
                 nothing},
                {30, key(Key::W, true), key(Key::W, false)},
                {10, mouseButton(PointerButton::Right, true), mouseButton(PointerButton::Right, false)},
                {10, mouseButton(PointerButton::Left, true), mouseButton(PointerButton::Left, false)},
                {3, key(Key::F, true), key(Key::F, false)},
                {1, [](InputState& s) { s.pointerLocked = true, s.wheel = 1; }, nothing},
                {90, both(key(Key::LeftShift, true), key(Key::W, true)),
                 both(key(Key::LeftShift, false), key(Key::W, false))},
                {5, key(Key::Space, true), key(Key::Space, false)},
            }};
}

DeviceCase gamepad() {
    return {"Gamepad",
            pad(PadButton::A, true),
            pad(PadButton::A, false),
            {
                {120, sweep(60, [](InputState& s, float way) { padAxis(PadAxis::RightX, way)(s); }),
                 padAxis(PadAxis::RightX, 0)},
                {30, padAxis(PadAxis::LeftY, -1), padAxis(PadAxis::LeftY, 0)},
                {10, padAxis(PadAxis::LeftTrigger, 1), padAxis(PadAxis::LeftTrigger, 0)},
                {10, padAxis(PadAxis::RightTrigger, 1), padAxis(PadAxis::RightTrigger, 0)},
                {3, pad(PadButton::Y, true), pad(PadButton::Y, false)},
                {3, pad(PadButton::LeftShoulder, true), pad(PadButton::LeftShoulder, false)},
                {90, both(pad(PadButton::LeftStick, true), padAxis(PadAxis::LeftY, -1)),
                 both(pad(PadButton::LeftStick, false), padAxis(PadAxis::LeftY, 0))},
                {5, pad(PadButton::A, true), pad(PadButton::A, false)},
            }};
}

// Fingers on a 1280 x 720 screen (the canvas's own units): a finger comes
// down at `at` on the first frame of a hold and moves by `step` on each
// frame after; `lift` takes it off.
Change finger(int id, engine::Vec2 at, engine::Vec2 step = {0, 0}) {
    return [id, at, step](InputState& s) {
        for (auto& t : s.touches)
            if (t.id == id) {
                t.position += step;
                return;
            }
        s.touches.push_back({id, at, true, false});
    };
}
Change lift(int id) {
    return [id](InputState& s) {
        for (auto& t : s.touches)
            if (t.id == id) t.ended = true;
    };
}
// Where a touch button of the shipped layout has its middle.
engine::Vec2 touchButton(const std::string& name) {
    const engine::Vec2 screen{1280, 720};
    for (const auto& b : engine::TouchControlsLayout::defaultButtons())
        if (b.buttonName == name) return b.anchor * screen + b.position;
    // The two the training ground adds to the layout.
    if (name == "Shoot") return engine::Vec2{1, 1} * screen + engine::Vec2{-350, -387};
    return engine::Vec2{1, 1} * screen + engine::Vec2{-230, -385}; // CycleWeapons
}

DeviceCase touchScreen() {
    const engine::Vec2 next{640, 226}; // the NEXT button
    const engine::Vec2 stick{190, 530};
    const engine::Vec2 look{700, 420}; // the look area, clear of the buttons
    auto press = [](int frames, const std::string& button) {
        return DeviceDrill{frames, finger(2, touchButton(button)), lift(2)};
    };
    return {"TouchScreen",
            finger(1, next),
            lift(1),
            {
                // Down on the first frame, then as far right as back left.
                {41,
                 sweep(21,
                       [look](InputState& s, float way) {
                           finger(3, look, {15 * way, 0})(s);
                       }),
                 lift(3)},
                {30, finger(4, stick, {0, -6}), lift(4)},
                press(10, "Aim"),
                press(10, "Fire1"),
                press(3, "Shoot"),
                press(3, "CycleWeapons"),
                {90, both(finger(2, touchButton("Fire2")), finger(4, stick, {0, -6})), both(lift(2), lift(4))},
                press(5, "Jump"),
            }};
}

class TutorialOnADevice : public TutorialScene, public ::testing::WithParamInterface<DeviceCase> {
protected:
    void send(const Change& change) {
        auto* devices = dynamic_cast<engine::ScriptedInputBackend*>(world.engine().inputBackend());
        ASSERT_NE(devices, nullptr);
        devices->queue(change);
    }
    void perform(const DeviceDrill& drill) {
        for (int frame = 0; frame < drill.frames; ++frame) {
            send(drill.during);
            world.step();
        }
        send(drill.after);
        world.step();
    }
};

TEST_P(TutorialOnADevice, PlaysToTheEnd) {
    const DeviceCase& c = GetParam();
    const DeviceDrill next{3, c.next, c.nextUp};
    ASSERT_TRUE(reach(0));
    perform(next);
    ASSERT_TRUE(leaves(0));
    for (std::size_t i = 0; i < c.drills.size(); ++i) {
        const int index = static_cast<int>(i) + 1;
        SCOPED_TRACE(index);
        ASSERT_TRUE(reach(index));
        perform(c.drills[i]);
        ASSERT_TRUE(leaves(index));
    }
    ASSERT_TRUE(reach(static_cast<int>(c.drills.size()) + 1));
    perform(next);
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, TutorialOnADevice, ::testing::Values(keyboardAndMouse(), gamepad(), touchScreen()),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The training ground entered from the main menu, whose menus show the
// touch controls as the setting says.
struct TouchModeCase {
    const char* name;
    content::TouchControlsMode mode;
    bool touched; // the player has used the touch screen
    bool controlsShown;
};

void PrintTo(const TouchModeCase& c, std::ostream* out) { *out << c.name; }

class TutorialTouchMode : public ::testing::TestWithParam<TouchModeCase> {
protected:
    TestWorld world;

    // Whether the object or anything under it is on screen.
    static bool anyShown(engine::GameObject& object) {
        if (object.activeInHierarchy() && object.getComponent<engine::Graphic>()) return true;
        for (auto* child : object.transform().children())
            if (anyShown(child->gameObject())) return true;
        return false;
    }
};

TEST_P(TutorialTouchMode, AStepShowsItsControlOnlyWhereTheSettingShowsTheControls) {
    const TouchModeCase c = GetParam();
    content::registerContent(world.engine());
    content::Settings settings = content::Settings::load(&world.prefs());
    settings.touchControls = c.mode;
    settings.save(world.prefs());
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
    world.step(2);
    world.engine().scenes().load("Tutorial");
    world.step(2);
    auto* found = world.engine().findObjectOfType<TutorialManager>();
    ASSERT_NE(found, nullptr);
    const engine::Ref<TutorialManager> manager(*found);
    if (c.touched) {
        auto* devices = dynamic_cast<engine::ScriptedInputBackend*>(world.engine().inputBackend());
        ASSERT_NE(devices, nullptr);
        devices->queue([](engine::InputState& s) { s.touchLastUsed = true; });
    }
    // The touch controls and the overlay: what holds the stick.
    engine::GameObject* controls = nullptr;
    for (const auto& step : manager->tutorial)
        if (step.UiElement && step.UiElement->name() == "Stick")
            controls = &step.UiElement->transform().parent()->gameObject();
    ASSERT_NE(controls, nullptr);

    ASSERT_TRUE(world.stepUntil([&] { return manager && !manager->txtIns->text.empty(); }, 10));
    manager->Next();
    // Each step with a control of its own, done at once and moved on from
    // after a moment; every frame of it is looked at.
    int stepsWithAControl = 0;
    while (manager && manager->counter + 1 < static_cast<int>(manager->tutorial.size())) {
        const int step = manager->counter;
        const auto& element = manager->tutorial[static_cast<std::size_t>(step)].UiElement;
        const bool isControl =
            element && element->transform().parent() == &controls->transform() && element->name() != "pnlOverlay";
        stepsWithAControl += isControl;
        manager->TutorialActionComplete(step, 0.2f);
        while (manager && manager->counter == step) {
            world.step();
            SCOPED_TRACE("step " + std::to_string(step));
            if (!c.controlsShown) {
                ASSERT_FALSE(anyShown(*controls)) << "a hidden touch control or the overlay came on screen";
            } else if (manager && manager->counter == step) {
                if (isControl) {
                    EXPECT_TRUE(element->activeInHierarchy()) << element->name() << " is the step's control";
                }
                EXPECT_EQ(manager->pnlOverlay->activeInHierarchy(),
                          manager->tutorial[static_cast<std::size_t>(step)].hasMask)
                    << "the overlay darkens the steps that ask for it";
            }
        }
    }
    EXPECT_GE(stepsWithAControl, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, TutorialTouchMode,
    ::testing::Values(TouchModeCase{"AutomaticUntouched", content::TouchControlsMode::Automatic, false, false},
                      TouchModeCase{"AutomaticTouched", content::TouchControlsMode::Automatic, true, true},
                      TouchModeCase{"Always", content::TouchControlsMode::Always, false, true},
                      TouchModeCase{"Never", content::TouchControlsMode::Never, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Every way of asking for the minigun in the switching drill puts it in the
// player's hands, and only then is the drill done.
struct SwitchWay {
    const char* name;
    std::function<void(TestWorld&)> act;
};

void PrintTo(const SwitchWay& w, std::ostream* out) { *out << w.name; }

class TutorialSwitchDrill : public TutorialScene, public testing::WithParamInterface<SwitchWay> {};

TEST_P(TutorialSwitchDrill, TheMinigunComesOutAndTheDrillIsDone) {
    constexpr int switchStep = 6; // welcome, look, move, aim, fire, guided, then switching
    ASSERT_TRUE(reach(0));
    while (manager->counter < switchStep) {
        manager->Next();
        world.step();
    }
    ASSERT_TRUE(reach(switchStep));
    auto* selector = world.engine().findObjectOfType<weaponselector>();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(world.stepUntil([&] { return selector->drawnWeapon() == 1 && selector->canswitch; }, 5));
    world.advance(2.1f); // past the switcher's interval
    GetParam().act(world);
    ASSERT_TRUE(leaves(switchStep));
    EXPECT_EQ(selector->drawnWeapon(), 0) << "the drill passed with the minigun in hand";
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialSwitchDrill,
                         testing::Values(SwitchWay{"Key", [](TestWorld& w) { w.tapKey(engine::Key::E); }},
                                         SwitchWay{"PadBumper",
                                                   [](TestWorld& w) { w.tapPad(engine::PadButton::LeftShoulder); }},
                                         SwitchWay{"TouchButton", [](TestWorld& w) { w.tap("CycleWeapons"); }},
                                         SwitchWay{"MouseWheel",
                                                   [](TestWorld& w) {
                                                       w.axis("CycleWeapons", 1);
                                                       w.step();
                                                       w.axis("CycleWeapons", 0);
                                                   }},
                                         SwitchWay{"WeaponWheel",
                                                   [](TestWorld& w) {
                                                       w.tapKey(engine::Key::Tab);
                                                       w.step(5);
                                                       w.tapKey(engine::Key::W);
                                                       w.step(5);
                                                       w.tapKey(engine::Key::Tab);
                                                   }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
