// The binding table: a player's changes are saved at once, come back after a
// restart, and a damaged saved entry never costs the player a control.
#include "tests/platform/input/InputTestSupport.h"

#include "platform/input/InputBindingFormat.h"
#include "platform/input/InputNames.h"
#include "platform/store/PrefsStore.h"

#include <gtest/gtest.h>

using namespace engine;
using input_testing::DeviceWorld;

namespace {

// Drives the binding table of a headless world through save, restart, reset and damaged text, then
// checks what a game would read back. Edits go through setButtonBinding and setAxisBinding, which
// save an entry under the name's storeKey, and reopenPrefs makes the table take its values from
// the store again. Two tests plant raw JSON under those same keys, so reading is tried without the
// writer. The last two need no world and send default bindings and device names through their text
// forms and back. Device changes are queued and count from the next step().
TEST(InputBindings, ChangedSavedAndReloadedAfterARestart) {
    DeviceWorld d;
    ButtonBinding fire = *d.input().findButtonBinding("Fire1");
    // Only the keys of the copy are replaced, so the pointer and pad parts of Fire1 are saved
    // along with them and the equality check after the restart covers them too.
    fire.keys = {Key::K};
    ASSERT_TRUE(d.input().setButtonBinding(fire));
    AxisBinding horizontal = *d.input().findAxisBinding("Horizontal");
    horizontal.negative = Key::J;
    horizontal.positive = Key::L;
    horizontal.sensitivity = 6;
    ASSERT_TRUE(d.input().setAxisBinding(horizontal));
    EXPECT_TRUE(d.world.prefs().has(InputAxes::storeKey("Fire1")));

    d.world.reopenPrefs(); // as the next start of the game reads the store
    d.key(Key::K, true);
    d.key(Key::L, true);
    d.step();
    EXPECT_TRUE(d.input().getButtonDown("Fire1"));
    EXPECT_FLOAT_EQ(d.input().getAxisRaw("Horizontal"), 1);
    // The smoothed value climbs by sensitivity times frame time: 6 per second over one frame of
    // 1/60 s gives 0.1, while the raw value is already 1.
    EXPECT_NEAR(d.input().getAxis("Horizontal"), 6.0f / 60, 1e-5);
    EXPECT_EQ(*d.input().findButtonBinding("Fire1"), fire);
    EXPECT_EQ(*d.input().findAxisBinding("Horizontal"), horizontal);

    d.key(Key::LeftCtrl, true);
    d.key(Key::K, false);
    // Left Ctrl goes down in the same frame in which K comes up, so Fire1 would stay held if its
    // default key were still bound.
    d.step(2);
    EXPECT_FALSE(d.input().getButton("Fire1")) << "the old key no longer fires";
}

TEST(InputBindings, BackToDefaultLeavesNothingSavedAndResetRestoresTheTable) {
    DeviceWorld d;
    const ButtonBinding original = *d.input().findButtonBinding("Jump");
    ButtonBinding jump = original;
    jump.keys = {Key::B};
    d.input().setButtonBinding(jump);
    // Setting a binding equal to its default removes the saved entry instead of storing a copy of
    // the default.
    d.input().setButtonBinding(original);
    EXPECT_FALSE(d.world.prefs().has(InputAxes::storeKey("Jump")));

    d.input().setButtonBinding(jump);
    AxisBinding look = *d.input().findAxisBinding("Mouse X");
    // Taken before the copy is overwritten, as the value to compare with after the reset.
    const float defaultScale = look.pointerScale;
    look.pointerScale = 0.3f;
    d.input().setAxisBinding(look);
    d.input().resetBindings();
    EXPECT_EQ(*d.input().findButtonBinding("Jump"), original);
    EXPECT_EQ(d.input().findAxisBinding("Mouse X")->pointerScale, defaultScale);
    EXPECT_FALSE(d.world.prefs().has(InputAxes::storeKey("Jump")));
    EXPECT_FALSE(d.world.prefs().has(InputAxes::storeKey("Mouse X")));
    // Had the reset changed just the table in memory, reading the store again would bring B back.
    d.world.reopenPrefs();
    EXPECT_EQ(*d.input().findButtonBinding("Jump"), original);
}

TEST(InputBindings, UnknownNamesAreRefusedAndNothingIsSaved) {
    DeviceWorld d;
    EXPECT_FALSE(d.input().setButtonBinding({"Teleport", {Key::T}}));
    EXPECT_FALSE(d.input().setAxisBinding({"Strafe"}));
    EXPECT_FALSE(d.world.prefs().has(InputAxes::storeKey("Teleport")));
    EXPECT_FALSE(d.input().hasButton("Teleport"));
}

TEST(InputBindings, ADamagedSavedEntryKeepsTheDefault) {
    // In the third text left ctrl is a valid key, yet one unknown name beside it makes the whole
    // entry unreadable. The second is valid JSON but no object, the fourth has a string where a
    // list belongs.
    const char* damaged[] = {
        "not json at all",
        "[1, 2]",
        R"({"keys": ["left ctrl", "warp drive"]})",
        R"({"keys": "left ctrl"})",
        R"({"trigger": "middle stick"})",
        R"({"keys": [7]})",
    };
    for (const char* text : damaged) {
        DeviceWorld d;
        d.world.prefs().setString(InputAxes::storeKey("Fire1"), text);
        // Well-formed JSON of the right type, refused for its negative value, so Vertical keeps
        // its default of 3.
        d.world.prefs().setString(InputAxes::storeKey("Vertical"), R"({"sensitivity": -4})");
        d.world.reopenPrefs();
        // Relies on Fire1 being the first default button; reordering the defaults breaks this
        // line.
        EXPECT_EQ(*d.input().findButtonBinding("Fire1"), InputAxes::defaultButtonBindings()[0]) << text;
        EXPECT_EQ(d.input().findAxisBinding("Vertical")->sensitivity, 3) << text;
        EXPECT_TRUE(d.world.log().contains("saved binding of Fire1 cannot be read")) << text;
        EXPECT_TRUE(d.world.log().contains("saved binding of Vertical cannot be read")) << text;
    }
}

TEST(InputBindings, FieldsMissingFromASavedEntryKeepTheirDefault) {
    DeviceWorld d;
    d.world.prefs().setString(InputAxes::storeKey("Fire1"), R"({"keys": ["k"]})");
    // Null and absent differ: a null padAxis takes the pad axis away, while the absent positive
    // key stays at its default, D.
    d.world.prefs().setString(InputAxes::storeKey("Horizontal"), R"({"padAxis": null, "gravity": 9})");
    d.world.reopenPrefs();
    const ButtonBinding& fire = *d.input().findButtonBinding("Fire1");
    EXPECT_EQ(fire.keys, std::vector<Key>{Key::K});
    EXPECT_EQ(fire.pointerButtons, std::vector<PointerButton>{PointerButton::Left});
    EXPECT_EQ(fire.padTrigger, PadAxis::RightTrigger);
    const AxisBinding& h = *d.input().findAxisBinding("Horizontal");
    EXPECT_FALSE(h.padAxis);
    EXPECT_EQ(h.gravity, 9);
    EXPECT_EQ(h.positive, Key::D);
}

TEST(InputBindings, EveryDefaultBindingSurvivesItsSavedForm) {
    for (const auto& b : InputAxes::defaultButtonBindings()) {
        // The fallback carries just the name, so a field lost in the text comes back empty rather
        // than as the default, and the comparison below notices it.
        auto back = buttonBindingFromText(bindingToText(b), ButtonBinding{b.name});
        ASSERT_TRUE(back) << b.name;
        EXPECT_EQ(*back, b) << b.name;
    }
    for (const auto& b : InputAxes::defaultAxisBindings()) {
        auto back = axisBindingFromText(bindingToText(b), AxisBinding{b.name});
        ASSERT_TRUE(back) << b.name;
        EXPECT_EQ(*back, b) << b.name;
    }
}

TEST(InputNames, EveryDeviceNameFindsItsOwnValue) {
    // Keys are walked from 1, the other device enumerations from 0. Count bounds each loop, so a
    // value added ahead of it is covered without a change here, and two values sharing one name
    // would fail because the lookup can return just one of them.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const auto k = static_cast<Key>(i);
        EXPECT_EQ(keyFromName(keyName(k)), k) << keyName(k);
    }
    for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
        const auto b = static_cast<PadButton>(i);
        EXPECT_EQ(padButtonFromName(padButtonName(b)), b) << padButtonName(b);
    }
    for (int i = 0; i < static_cast<int>(PadAxis::Count); ++i) {
        const auto a = static_cast<PadAxis>(i);
        EXPECT_EQ(padAxisFromName(padAxisName(a)), a) << padAxisName(a);
    }
    for (int i = 0; i < static_cast<int>(PointerButton::Count); ++i) {
        const auto p = static_cast<PointerButton>(i);
        EXPECT_EQ(pointerButtonFromName(pointerButtonName(p)), p) << pointerButtonName(p);
    }
    EXPECT_EQ(keyName(Key::Space), "space");
    EXPECT_EQ(keyName(Key::Left), "left");
    EXPECT_FALSE(keyFromName("none"));
    EXPECT_FALSE(keyFromName(""));
}

} // namespace
