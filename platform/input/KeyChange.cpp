/*
 * Looks up the key or pad button in a slot, gives a slot a new one, and fills key names into
 * texts. A change reads the slot's old value, edits copies of the binding tables so that other
 * holders of the new value receive the old one, then hands just the edited bindings back to
 * InputAxes. The key and pad halves follow the same steps, and the result tells the caller what
 * was refused or swapped.
 */
#include "platform/input/KeyChange.h"

#include "platform/input/InputAxes.h"
#include "platform/input/InputNames.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Escape always leads out of a screen and F11 always switches the window.
bool reserved(Key key) { return key == Key::Escape || key == Key::F11; }

// Points into the given binding, so writing through the result edits it. AxisSide::None gives
// null: such a slot means a button binding, even if an axis has the same name.
Key* axisKey(AxisBinding& axis, AxisSide side) {
    if (side == AxisSide::Negative) return &axis.negative;
    if (side == AxisSide::Positive) return &axis.positive;
    return nullptr;
}

bool reserved(PadButton pad) { return pad == PadButton::Start; }

// The pointer itself is null for AxisSide::None; an empty optional behind a valid pointer means
// that side has no pad button.
std::optional<PadButton>* axisPad(AxisBinding& axis, AxisSide side) {
    if (side == AxisSide::Negative) return &axis.padNegative;
    if (side == AxisSide::Positive) return &axis.padPositive;
    return nullptr;
}

// Every key of an axis binding, the alternative ones too.
std::vector<Key*> axisKeys(AxisBinding& axis) {
    return {&axis.negative, &axis.positive, &axis.altNegative, &axis.altPositive};
}

// Copies of the binding tables to change; only the bindings that changed are
// set again (and so saved).
struct BindingTables {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    std::vector<bool> buttonChanged, axisChanged;

    // Members are initialised in declaration order, so the flag vectors must stay declared after
    // the tables whose sizes they take. The flags start out false.
    explicit BindingTables(InputAxes& input)
        : buttons(input.buttonBindings()), axes(input.axisBindings()), buttonChanged(buttons.size()),
          axisChanged(axes.size()) {}

    void applyTo(InputAxes& input) const {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttonChanged[i]) input.setButtonBinding(buttons[i]);
        for (std::size_t i = 0; i < axes.size(); ++i)
            if (axisChanged[i]) input.setAxisBinding(axes[i]);
    }
};

} // namespace

Key keyOf(const InputAxes& input, const KeySlot& slot) {
    if (slot.side == AxisSide::None) {
        const ButtonBinding* b = input.findButtonBinding(slot.binding);
        // An unknown binding and one with an empty key list both read as Key::None.
        return b && !b->keys.empty() ? b->keys.front() : Key::None;
    }
    const AxisBinding* a = input.findAxisBinding(slot.binding);
    if (!a) return Key::None;
    return slot.side == AxisSide::Negative ? a->negative : a->positive;
}

// Asking for the key the slot already has returns with neither `changed` nor `refusal` set.
// Otherwise the edits stay in the copies until applyTo.
KeyChange changeKey(InputAxes& input, const KeySlot& slot, Key key) {
    KeyChange result;
    if (reserved(key)) {
        result.refusal = std::string(keyName(key)) + " is kept for the menus and the window";
        return result;
    }
    // Read before any edit, since this is the key the other bindings receive.
    const Key old = keyOf(input, slot);
    if (key == old) return result;

    BindingTables tables(input);
    auto& [buttons, axes, buttonChanged, axisChanged] = tables;

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ButtonBinding& b = buttons[i];
        // The slot's own binding loses all its former keys here, not just the first. With an axis
        // side given, a button binding of the same name counts as another binding.
        if (slot.side == AxisSide::None && b.name == slot.binding) {
            b.keys = {key};
            buttonChanged[i] = true;
            continue;
        }
        auto it = std::find(b.keys.begin(), b.keys.end(), key);
        if (it == b.keys.end()) continue;
        // Writing the old key over the taken one would list it twice if the binding already has
        // it: with old key z, taking space from [space, z] must leave [z], not [z, z]. With no old
        // key there is nothing to give back, so the entry is erased too.
        if (old == Key::None || std::find(b.keys.begin(), b.keys.end(), old) != b.keys.end()) b.keys.erase(it);
        else *it = old;
        buttonChanged[i] = true;
        // Several bindings may lose the key, but only the first is reported, buttons before axes.
        if (!result.swapped) result.swapped = true, result.other = {b.name, AxisSide::None}, result.otherKey = old;
    }
    for (std::size_t i = 0; i < axes.size(); ++i) {
        AxisBinding& a = axes[i];
        Key* target = a.name == slot.binding ? axisKey(a, slot.side) : nullptr;
        for (Key* k : axisKeys(a)) {
            // The target is skipped because it is set after the loop, yet the other keys of the
            // same axis can still swap. With a and d as the two sides, giving d to the negative
            // side first turns the positive side into a, then sets the negative to d.
            if (*k != key || k == target) continue;
            *k = old;
            axisChanged[i] = true;
            if (!result.swapped) {
                // KeySlot cannot name an alternative key, so one of those is reported with side
                // None.
                const AxisSide side = k == &a.negative ? AxisSide::Negative
                                      : k == &a.positive ? AxisSide::Positive
                                                         : AxisSide::None;
                result.swapped = true, result.other = {a.name, side}, result.otherKey = old;
            }
        }
        if (target) {
            *target = key;
            axisChanged[i] = true;
        }
    }
    tables.applyTo(input);
    result.changed = true;
    return result;
}

std::optional<PadButton> padOf(const InputAxes& input, const KeySlot& slot) {
    if (slot.side == AxisSide::None) {
        const ButtonBinding* b = input.findButtonBinding(slot.binding);
        // Only padButtons is consulted, so a binding that has just a pad trigger yields nothing.
        return b && !b->padButtons.empty() ? std::optional(b->padButtons.front()) : std::nullopt;
    }
    const AxisBinding* a = input.findAxisBinding(slot.binding);
    if (!a) return std::nullopt;
    return slot.side == AxisSide::Negative ? a->padNegative : a->padPositive;
}

// Works as changeKey does, with an empty optional in the place of Key::None. A binding's
// padTrigger is left as it is.
PadChange changePad(InputAxes& input, const KeySlot& slot, PadButton pad) {
    PadChange result;
    if (reserved(pad)) {
        result.refusal = "pad " + std::string(padButtonName(pad)) + " is kept for the menus";
        return result;
    }
    const std::optional<PadButton> old = padOf(input, slot);
    if (old == pad) return result;

    BindingTables tables(input);
    auto& [buttons, axes, buttonChanged, axisChanged] = tables;

    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ButtonBinding& b = buttons[i];
        if (slot.side == AxisSide::None && b.name == slot.binding) {
            b.padButtons = {pad};
            buttonChanged[i] = true;
            continue;
        }
        auto it = std::find(b.padButtons.begin(), b.padButtons.end(), pad);
        if (it == b.padButtons.end()) continue;
        // Erases instead of replacing when there is no old button or the binding already lists it,
        // so no duplicate appears.
        if (!old || std::find(b.padButtons.begin(), b.padButtons.end(), *old) != b.padButtons.end())
            b.padButtons.erase(it);
        else *it = *old;
        buttonChanged[i] = true;
        if (!result.swapped) result.swapped = true, result.other = {b.name, AxisSide::None}, result.otherPad = old;
    }
    for (std::size_t i = 0; i < axes.size(); ++i) {
        AxisBinding& a = axes[i];
        std::optional<PadButton>* target = a.name == slot.binding ? axisPad(a, slot.side) : nullptr;
        for (AxisSide side : {AxisSide::Negative, AxisSide::Positive}) {
            std::optional<PadButton>* p = axisPad(a, side);
            // A side without a pad button never equals `pad`, so it is passed over. If `old` is
            // empty, the side that gives up its button becomes empty as well.
            if (*p != pad || p == target) continue;
            *p = old;
            axisChanged[i] = true;
            if (!result.swapped) result.swapped = true, result.other = {a.name, side}, result.otherPad = old;
        }
        if (target) {
            *target = pad;
            axisChanged[i] = true;
        }
    }
    tables.applyTo(input);
    result.changed = true;
    return result;
}

// Copies the text between markers and looks up each marker's slot. Inserted names are not scanned
// again, as the search moves on in `text`.
std::string withKeyNames(const InputAxes& input, std::string_view text) {
    constexpr std::string_view opening = "{key:";
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = text.find(opening, at);
        // A marker with no closing brace ends the loop, and the text from `at` on is copied
        // unchanged.
        const std::size_t end = start == std::string_view::npos ? start : text.find('}', start);
        if (end == std::string_view::npos) break;
        out.append(text.substr(at, start - at));
        // In "Press {key:Jump}" start is 6 and end is 15, so the name is the 4 characters from 11,
        // "Jump".
        std::string_view name = text.substr(start + opening.size(), end - start - opening.size());
        KeySlot slot;
        // The empty check protects back(). A final + or - is always taken as the side, never as
        // part of the binding name.
        if (!name.empty() && (name.back() == '+' || name.back() == '-')) {
            slot.side = name.back() == '+' ? AxisSide::Positive : AxisSide::Negative;
            name.remove_suffix(1);
        }
        slot.binding = name;
        const Key key = keyOf(input, slot);
        out += key == Key::None ? "no key" : std::string(keyName(key));
        at = end + 1;
    }
    out.append(text.substr(at));
    return out;
}

} // namespace engine
