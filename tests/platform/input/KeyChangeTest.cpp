// Changing one key the way the controls screen does: a key never ends up on
// two bindings, and the keys the menus and the window need are refused.
#include "platform/input/InputAxes.h"
#include "platform/input/KeyChange.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Every binding holding the key, one entry per place it sits.
std::vector<std::string> holdersOf(InputAxes& input, Key key) {
    // Both pairs of axis keys are walked, so a key left behind in altNegative or altPositive is
    // counted too. A size of 1 therefore means one slot, not just one binding.
    std::vector<std::string> found;
    for (const ButtonBinding& b : input.buttonBindings())
        for (Key k : b.keys)
            if (k == key) found.push_back(b.name);
    for (const AxisBinding& a : input.axisBindings())
        for (Key k : {a.negative, a.positive, a.altNegative, a.altPositive})
            if (k == key) found.push_back(a.name);
    return found;
}

// changeKey gives the slot the wanted key and hands the slot's old key to whoever held the wanted
// one. In the first case Jump holds Space and asks for C, which Crouch holds: Jump ends with C,
// Crouch with Space, and the result reports Crouch in other and Space in otherKey. Each case
// starts from a fresh table, since an earlier swap would shift the keys the next one expects.
TEST(KeyChange, AKeyInUseIsSwappedNeverBoundTwice) {
    struct Case {
        const char* what;
        KeySlot slot;
        Key key;
        KeySlot other; // who had the key
        Key otherGets; // what it has afterwards
    };
    // A button is addressed by its name alone, an axis key by name and side. In the last case Up
    // is a second key of Vertical, and the holder is reported without a side.
    const Case cases[] = {
        {"button takes a button's key", {"Jump"}, Key::C, {"Crouch"}, Key::Space},
        {"button takes an axis key", {"Jump"}, Key::W, {"Vertical", AxisSide::Positive}, Key::Space},
        {"axis side takes a button's key", {"Vertical", AxisSide::Positive}, Key::R, {"Reload"}, Key::W},
        {"sides of one axis trade", {"Vertical", AxisSide::Positive}, Key::S, {"Vertical", AxisSide::Negative}, Key::W},
        {"button takes an axis's second key", {"Jump"}, Key::Up, {"Vertical"}, Key::Space},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputAxes input;
        const KeyChange change = changeKey(input, c.slot, c.key);
        EXPECT_TRUE(change.changed);
        EXPECT_TRUE(change.swapped);
        EXPECT_EQ(change.other, c.other);
        EXPECT_EQ(change.otherKey, c.otherGets);
        EXPECT_EQ(keyOf(input, c.slot), c.key);
        EXPECT_EQ(holdersOf(input, c.key).size(), 1u) << "the key sits on one binding only";
        // A count of 0 would mean the old key was dropped, 2 that it was left behind in its old
        // slot as well.
        EXPECT_EQ(holdersOf(input, c.otherGets).size(), 1u) << "the old key moved, not copied";
    }
}

TEST(KeyChange, AFreeKeyIsTakenAndSavedAndTheMenuKeysAreRefused) {
    testing_support::TempDir dir;
    auto prefs = PrefsStore::open(dir / "prefs.sqlite");
    InputAxes input;
    // The table gets a raw pointer and saves through it later, so the store has to outlive it;
    // being declared earlier, the store is destroyed after the table.
    input.useStore(prefs.get());
    KeyChange change = changeKey(input, {"Jump"}, Key::J);
    EXPECT_TRUE(change.changed);
    EXPECT_FALSE(change.swapped);
    EXPECT_TRUE(holdersOf(input, Key::Space).empty()) << "the old key is free again";
    EXPECT_TRUE(prefs->has(InputAxes::storeKey("Jump")));

    for (Key reserved : {Key::Escape, Key::F11}) {
        change = changeKey(input, {"Jump"}, reserved);
        EXPECT_FALSE(change.changed);
        EXPECT_NE(change.refusal.find("kept for the menus"), std::string::npos) << change.refusal;
        EXPECT_EQ(keyOf(input, {"Jump"}), Key::J);
    }
    // changed is false here just as for a refused key, so that flag alone does not tell the two
    // outcomes apart.
    change = changeKey(input, {"Jump"}, Key::J);
    EXPECT_FALSE(change.changed) << "the same key again changes nothing";
}

// Every binding holding the pad button, one entry per place it sits.
std::vector<std::string> holdersOf(InputAxes& input, PadButton pad) {
    // An axis side without a pad button equals none of the real ones, so axes that have no such
    // buttons add nothing to the list.
    std::vector<std::string> found;
    for (const ButtonBinding& b : input.buttonBindings())
        for (PadButton p : b.padButtons)
            if (p == pad) found.push_back(b.name);
    for (const AxisBinding& a : input.axisBindings())
        for (const auto& p : {a.padNegative, a.padPositive})
            if (p == pad) found.push_back(a.name);
    return found;
}

// The same trade as for keys, except that a slot may hold no pad button, which is why otherGets is
// optional. SlowMotion starts with none, so when it takes Back there is nothing to hand over:
// Inventory ends with none, and the change still counts as swapped.
TEST(KeyChange, APadButtonInUseIsSwappedNeverBoundTwice) {
    using P = PadButton;
    struct Case {
        const char* what;
        KeySlot slot;
        P pad;
        KeySlot other;              // who had the pad button
        std::optional<P> otherGets; // what it has afterwards
    };
    // An axis side trades like any button. Reload gives up X for DpadUp, so X becomes the positive
    // side of Vertical; Horizontal's negative side takes RightShoulder, and ThrowGrenade is left
    // with DpadLeft.
    const Case cases[] = {
        {"button takes a button's pad button", {"Reload"}, P::Y, {"Shoot"}, P::X},
        {"button takes a d-pad direction", {"Reload"}, P::DpadUp, {"Vertical", AxisSide::Positive}, P::X},
        {"d-pad side takes a button's pad button",
         {"Horizontal", AxisSide::Negative},
         P::RightShoulder,
         {"ThrowGrenade"},
         P::DpadLeft},
        {"sides of one axis trade",
         {"Vertical", AxisSide::Positive},
         P::DpadDown,
         {"Vertical", AxisSide::Negative},
         P::DpadUp},
        {"a binding without one leaves the other with none", {"SlowMotion"}, P::Back, {"Inventory"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InputAxes input;
        const PadChange change = changePad(input, c.slot, c.pad);
        EXPECT_TRUE(change.changed);
        EXPECT_TRUE(change.swapped);
        EXPECT_EQ(change.other, c.other);
        EXPECT_EQ(change.otherPad, c.otherGets);
        EXPECT_EQ(padOf(input, c.slot), c.pad);
        EXPECT_EQ(padOf(input, c.other), c.otherGets);
        EXPECT_EQ(holdersOf(input, c.pad).size(), 1u) << "the pad button sits on one binding only";
        // Dereferencing an empty optional is undefined behaviour, and with nothing handed over
        // there is no button to count; the padOf check above already covers that case.
        if (c.otherGets) {
            EXPECT_EQ(holdersOf(input, *c.otherGets).size(), 1u) << "the old one moved, not copied";
        }
    }
}

TEST(KeyChange, APadButtonIsSavedStartIsRefusedAndDefaultsComeBack) {
    testing_support::TempDir dir;
    auto prefs = PrefsStore::open(dir / "prefs.sqlite");
    InputAxes input;
    input.useStore(prefs.get());
    // A copy made before the change, because a reference into the table would follow the edit and
    // compare equal to itself.
    const std::vector<Key> keys = input.findButtonBinding("SlowMotion")->keys;
    PadChange change = changePad(input, {"SlowMotion"}, PadButton::Back);
    EXPECT_TRUE(change.changed);
    EXPECT_EQ(input.findButtonBinding("SlowMotion")->keys, keys) << "the keys stay";
    EXPECT_TRUE(prefs->has(InputAxes::storeKey("SlowMotion")));
    // A swap edits two bindings, so both have to be saved. With SlowMotion alone in the store, a
    // restart would give Inventory its default Back again and leave that button on two bindings.
    EXPECT_TRUE(prefs->has(InputAxes::storeKey("Inventory")));

    change = changePad(input, {"SlowMotion"}, PadButton::Start);
    EXPECT_FALSE(change.changed);
    EXPECT_NE(change.refusal.find("kept for the menus"), std::string::npos) << change.refusal;
    EXPECT_EQ(padOf(input, {"SlowMotion"}), PadButton::Back);
    EXPECT_FALSE(changePad(input, {"SlowMotion"}, PadButton::Back).changed) << "the same one again changes nothing";

    // A second table on the same store stands in for the next start: useStore itself brings in the
    // saved entries, so no separate load call follows.
    InputAxes restarted;
    restarted.useStore(prefs.get());
    EXPECT_EQ(padOf(restarted, {"SlowMotion"}), PadButton::Back) << "a restart keeps the player's pad button";
    restarted.resetBindings();
    EXPECT_EQ(padOf(restarted, {"SlowMotion"}), std::nullopt);
    EXPECT_EQ(padOf(restarted, {"Inventory"}), PadButton::Back);
    EXPECT_FALSE(prefs->has(InputAxes::storeKey("Inventory")));
}

// Jump is rebound first, so the first case passes only if the text is made from the current table
// rather than the defaults. A + or - at the end of a token picks the side of an axis: Vertical+
// gives w and Horizontal- gives a, so four tokens in a row read wasd.
TEST(KeyChange, InstructionsNameTheKeysAsBoundNow) {
    InputAxes input;
    changeKey(input, {"Jump"}, Key::J);
    struct Case {
        const char* text;
        const char* shown;
    };
    // A well-formed token that leads to no key, through an unknown name or a side asked of a
    // button, becomes "no key". Text that is no complete token, such as {braces} or an unclosed
    // {key:, stays as written.
    const Case cases[] = {
        {"Jump: {key:Jump}.", "Jump: j."},
        {"Walk {key:Vertical+}{key:Horizontal-}{key:Vertical-}{key:Horizontal+}", "Walk wasd"},
        {"Run {key:Fire2} or {key:Fire2}", "Run left shift or left shift"},
        {"{key:Nothing} and {key:Jump-}", "no key and no key"},
        {"no token, {braces} and {key:unclosed", "no token, {braces} and {key:unclosed"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(withKeyNames(input, c.text), c.shown) << c.text;
}

} // namespace
