// The virtual input layer: edges, held buttons, smoothing, the mouse, the
// gamepad and keys by name, as the game's components read them.
#include "tests/platform/input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace engine;
using input_testing::DeviceWorld;

namespace {

// Checks how button, axis and key readings follow from device state and virtual controls. A test
// changes a device through DeviceWorld, or a virtual control through the input layer, then runs a
// frame and reads the result. ButtonSource describes one way to press a named button, so the same
// edge checks run over keyboard, gamepad, locked mouse and virtual buttons, and the tap checks
// reuse three of these sources. The other tests cover sources that share a button or axis,
// smoothing, dead zone, mouse and stick look, and keys by name.
struct ButtonSource {
    const char* what;
    const char* button;
    std::function<void(DeviceWorld&, bool)> set;
};

void PrintTo(const ButtonSource& c, std::ostream* out) { *out << c.what; }

class ButtonEdges : public testing::TestWithParam<ButtonSource> {};

TEST_P(ButtonEdges, DownOnOneFrameHeldAcrossFramesUpOnRelease) {
    DeviceWorld d;
    const ButtonSource& src = GetParam();
    const std::string name = src.button;
    src.set(d, true);
    d.step();
    EXPECT_TRUE(d.input().getButtonDown(name));
    EXPECT_TRUE(d.input().getButton(name));
    // Nothing changes during these frames, so the down edge must be gone from the first of them
    // while the button stays held.
    for (int frame = 0; frame < 3; ++frame) {
        d.step();
        EXPECT_FALSE(d.input().getButtonDown(name)) << "frame " << frame;
        EXPECT_TRUE(d.input().getButton(name)) << "frame " << frame;
    }
    src.set(d, false);
    d.step();
    EXPECT_FALSE(d.input().getButton(name));
    EXPECT_TRUE(d.input().getButtonUp(name));
    d.step();
    EXPECT_FALSE(d.input().getButtonUp(name));
    EXPECT_FALSE(d.input().getButtonDown(name));
}

// Switches that report presses as events, and so can be tapped between two frames.
const ButtonSource keySource{"Key", "Fire1", [](DeviceWorld& d, bool on) { d.key(Key::LeftCtrl, on); }};
const ButtonSource padSource{"PadButton", "Jump", [](DeviceWorld& d, bool on) { d.padButton(PadButton::A, on); }};
const ButtonSource lockedMouseSource{"LockedMouse", "Fire1", [](DeviceWorld& d, bool on) {
                                         d.change([on](InputState& s) {
                                             // The pointer is locked along with the button,
                                             // because a left click counts as Fire1 only while it
                                             // is locked.
                                             s.pointerLocked = true;
                                             s.setPointerButton(PointerButton::Left, on);
                                         });
                                     }};

// The trigger is an axis read as a button: 0.8 counts as pressed and 0.1 as let go. The last
// argument names each test after its source, so the what texts must differ and hold only
// characters GoogleTest accepts in a test name.
INSTANTIATE_TEST_SUITE_P(
    Sources, ButtonEdges,
    testing::Values(keySource, padSource,
                    ButtonSource{"PadTrigger", "Fire1",
                                 [](DeviceWorld& d, bool on) { d.padAxis(PadAxis::RightTrigger, on ? 0.8f : 0.1f); }},
                    lockedMouseSource,
                    ButtonSource{"Virtual", "Crouch",
                                 [](DeviceWorld& d, bool on) { d.input().setVirtualButton("Crouch", on); }},
                    ButtonSource{"TouchOnlyVirtual", "Pause",
                                 [](DeviceWorld& d, bool on) { d.input().setVirtualButton("Pause", on); }}),
    [](const auto& info) { return std::string(info.param.what); });

// A suite of its own, so that the tap test can run over fewer sources than the edge test; the
// trigger and the virtual buttons are left out.
class ButtonTaps : public ButtonEdges {};

TEST_P(ButtonTaps, ATapShorterThanAFrameStillPresses) {
    // Down and up between two frames: a quick tap, or a slow frame.
    DeviceWorld d;
    const ButtonSource& src = GetParam();
    const std::string name = src.button;
    src.set(d, true);
    src.set(d, false);
    d.step();
    EXPECT_TRUE(d.input().getButtonDown(name));
    EXPECT_TRUE(d.input().getButtonUp(name)) << "both edges in the one frame";
    EXPECT_FALSE(d.input().getButton(name)) << "let go by its end";
    d.step();
    // Both edges are dropped together one frame later, so a tap is not reported twice.
    EXPECT_FALSE(d.input().getButtonDown(name));
    EXPECT_FALSE(d.input().getButtonUp(name));
}

INSTANTIATE_TEST_SUITE_P(Sources, ButtonTaps, testing::Values(keySource, padSource, lockedMouseSource),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(InputAxes, AnUnlockedClickBelongsToTheUi) {
    DeviceWorld d;
    d.change([](InputState& s) { s.setPointerButton(PointerButton::Left, true); });
    d.step();
    EXPECT_FALSE(d.input().getButton("Fire1"));
}

TEST(InputAxes, TwoSourcesOfOneButtonMakeOnePress) {
    DeviceWorld d;
    d.key(Key::LeftCtrl, true);
    d.step();
    // The edges belong to the button as a whole and not to each source: a second source joining
    // gives no new down edge, and the up edge comes when the last one lets go.
    d.input().setVirtualButton("Fire1", true);
    d.step();
    EXPECT_FALSE(d.input().getButtonDown("Fire1")) << "still the same press";
    d.key(Key::LeftCtrl, false);
    d.step();
    EXPECT_TRUE(d.input().getButton("Fire1")) << "the touch button still holds it";
    d.input().setVirtualButton("Fire1", false);
    d.step();
    EXPECT_TRUE(d.input().getButtonUp("Fire1"));
}

TEST(InputAxes, SmoothedAxisMovesTowardsRawAndSnapsThroughZeroOnTurning) {
    DeviceWorld d;
    const float perFrame = 3.0f / 60; // sensitivity and gravity 3 units a second
    d.key(Key::D, true);
    d.step();
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), 1);
    EXPECT_NEAR(d.input().getAxis("Horizontal"), perFrame, 1e-5);
    // At 0.05 a frame, ten frames in all give 0.5 and twenty would reach 1. The 30 frames that
    // follow go well past that, to show that the axis does not overshoot.
    d.step(9);
    EXPECT_NEAR(d.input().getAxis("Horizontal"), 10 * perFrame, 1e-4);
    d.step(30);
    EXPECT_FLOAT_EQ(d.input().getAxis("Horizontal"), 1) << "reaches raw and stays";

    d.key(Key::D, false);
    d.step(4);
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), 0);
    EXPECT_NEAR(d.input().getAxis("Horizontal"), 1 - 4 * perFrame, 1e-4);

    d.key(Key::A, true); // turning round drops to zero first
    d.step();
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), -1);
    // The axis stood at 0.8. It drops to 0 and takes its first step of 0.05 in the same frame;
    // without the drop it would still be near 0.75.
    EXPECT_NEAR(d.input().getAxis("Horizontal"), -perFrame, 1e-5);
    d.key(Key::D, true); // both keys cancel
    d.step();
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), 0);
}

TEST(InputAxes, GamepadStickDeadZoneInversionAndDpad) {
    struct Case {
        PadAxis axis;
        float value;
        const char* name;
        float expected;
    };
    // A deflection of 0.1 lies in the dead zone and reads as 0, while 0.6 comes through as 0.6,
    // not rescaled from the edge of the zone.
    for (const Case& c : {Case{PadAxis::LeftX, 0.1f, "Horizontal", 0}, Case{PadAxis::LeftX, 0.6f, "Horizontal", 0.6f},
                          Case{PadAxis::LeftX, -1, "Horizontal", -1},
                          Case{PadAxis::LeftY, -0.5f, "Vertical", 0.5f}}) { // pad Y grows downwards
        // A new world for each case, so that no stick position is left over from the one before.
        DeviceWorld d;
        d.padAxis(c.axis, c.value);
        d.step();
        EXPECT_FLOAT_EQ(d.input().getAxisRaw(c.name), c.expected) << c.name << " at " << c.value;
    }
    DeviceWorld d;
    d.padButton(PadButton::DpadUp, true);
    d.padButton(PadButton::DpadLeft, true);
    d.step();
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Vertical"), 1);
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), -1);
}

TEST(InputAxes, MouseLooksOnlyWhileLockedAndIsNeitherClampedNorSmoothed) {
    DeviceWorld d;
    d.change([](InputState& s) { s.pointerDelta = {50, 20}; });
    d.step();
    EXPECT_FLOAT_EQ(d.input().getAxis("Mouse X"), 0) << "a free cursor does not turn the view";
    d.change([](InputState& s) {
        s.pointerLocked = true;
        s.pointerDelta = {150, 60};
    });
    d.step();
    // The scale is read from the binding, so the test does not depend on its exact value. The
    // assertion after it makes sure the movement comes out above 1, since otherwise a clamp would
    // go unnoticed.
    const float scale = d.input().findAxisBinding("Mouse X")->pointerScale;
    ASSERT_GT(150 * scale, 1) << "a movement past a key's full deflection";
    EXPECT_FLOAT_EQ(d.input().getAxis("Mouse X"), 150 * scale);
    EXPECT_FLOAT_EQ(d.input().getAxis("Mouse Y"), -60 * scale) << "moving down looks down";
    // Movement counts for one frame only. A smoothed axis would still be on its way back to zero
    // here.
    d.step(); // no movement this frame
    EXPECT_FLOAT_EQ(d.input().getAxis("Mouse X"), 0);
    d.change([](InputState& s) { s.wheel = -1; });
    d.step();
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("CycleWeapons"), -1);
}

TEST(InputAxes, StickLookTurnsAsFarAtAnyFrameRate) {
    auto lookOverOneSecond = [](float frameSeconds) {
        DeviceWorld d;
        d.padAxis(PadAxis::RightX, 1);
        float total = 0;
        // The bound lies half a frame short of a second, so rounding in t cannot add or drop a
        // frame: 60 turns of the loop at 1/60 and 20 at 1/20.
        for (float t = 0; t < 1 - frameSeconds / 2; t += frameSeconds) {
            d.world.engine().frame(frameSeconds);
            // The reading is the turn for this frame, so it has to grow with the frame's length: a
            // total of 20 means about 0.33 a frame at 60 frames a second and 1 at 20.
            total += d.input().getAxis("Mouse X");
        }
        return total;
    };
    const float at60 = lookOverOneSecond(1.0f / 60), at20 = lookOverOneSecond(1.0f / 20);
    EXPECT_NEAR(at60, 20, 0.01);
    EXPECT_NEAR(at20, at60, 0.01);
}

TEST(InputAxes, KeysByNameAndAnUnknownNameLoggedOnce) {
    DeviceWorld d;
    d.key(Key::Z, true);
    d.key(Key::Left, true);
    d.step();
    EXPECT_TRUE(d.input().getKeyDown("z"));
    EXPECT_TRUE(d.input().getKeyDown("left"));
    EXPECT_TRUE(d.input().getKey("Z")) << "names ignore letter case";
    EXPECT_FALSE(d.input().getKeyDown("x"));
    EXPECT_EQ(d.input().firstKeyDown(), Key::Z);
    d.step();
    EXPECT_FALSE(d.input().getKeyDown("z"));
    EXPECT_TRUE(d.input().getKey("z"));
    // Both keys are still held, but neither went down in this frame, so the result is empty.
    EXPECT_FALSE(d.input().firstKeyDown());

    EXPECT_FALSE(d.input().getKeyDown("hyperspace"));
    EXPECT_FALSE(d.input().getKey("hyperspace"));
    // Two queries by different methods share the one message, so a component that asks on every
    // frame does not fill the log.
    EXPECT_EQ(d.world.log().count("no key is named \"hyperspace\""), 1u);
}

TEST(InputAxes, DeviceQueriesLeaveOutTheTouchControls) {
    DeviceWorld d;
    d.input().setVirtualButton("Inventory", true);
    d.input().setVirtualAxis("Horizontal", 1);
    d.step();
    EXPECT_TRUE(d.input().getButtonDown("Inventory"));
    EXPECT_FALSE(d.input().getDeviceButtonDown("Inventory"));
    EXPECT_FALSE(d.input().getDeviceButton("Inventory"));
    EXPECT_FLOAT_EQ(d.input().getDeviceAxisRaw("Horizontal"), 0);
    d.key(Key::Tab, true);
    d.key(Key::D, true);
    // Device presses have edges of their own: Tab is new to the device, while the combined button
    // has been held by the virtual control since the frame before.
    d.step();
    EXPECT_TRUE(d.input().getDeviceButtonDown("Inventory"));
    EXPECT_FALSE(d.input().getButtonDown("Inventory")) << "the button as a whole was already down";
    EXPECT_FLOAT_EQ(d.input().getDeviceAxisRaw("Horizontal"), 1);
}

} // namespace
