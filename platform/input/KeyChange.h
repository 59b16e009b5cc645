#pragma once
// Changing one key of the bindings the way a controls screen does: a button
// gets the key as its only key, or one side of an axis gets it as its main
// key. A key that is already another binding's is swapped (that binding gets
// the old key), never left on two bindings; the menu keys are refused.
// Gamepad buttons change by the same rule: a button binding's pad buttons,
// an axis side's d-pad button; Start, the pad's way out, is refused.

#include "platform/input/InputState.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

class InputAxes;

enum class AxisSide { None, Negative, Positive };

// One key the player can change: a button binding, or one side of an axis.
struct KeySlot {
    std::string binding;
    AxisSide side = AxisSide::None;

    friend bool operator==(const KeySlot&, const KeySlot&) = default;
};

struct KeyChange {
    bool changed = false;
    std::string refusal;  // why nothing changed, for the player; empty otherwise
    bool swapped = false; // the key was `other`'s, which now has `otherKey`
    KeySlot other;
    Key otherKey = Key::None;
};

// The slot's key: a button's first key, an axis side's main key.
Key keyOf(const InputAxes& input, const KeySlot& slot);
KeyChange changeKey(InputAxes& input, const KeySlot& slot, Key key);

struct PadChange {
    bool changed = false;
    std::string refusal;
    bool swapped = false; // the pad button was `other`'s, which now has `otherPad`
    KeySlot other;
    std::optional<PadButton> otherPad;
};

// The slot's pad button: a button's first one, an axis side's d-pad button.
std::optional<PadButton> padOf(const InputAxes& input, const KeySlot& slot);
PadChange changePad(InputAxes& input, const KeySlot& slot, PadButton pad);

// `text` with every "{key:Name}" (a button) or "{key:Name+}" / "{key:Name-}"
// (a side of an axis) replaced by that key's name as it is bound now, so
// instructions name the keys the controls screen shows. An unknown or
// unbound name reads "no key".
std::string withKeyNames(const InputAxes& input, std::string_view text);

} // namespace engine
