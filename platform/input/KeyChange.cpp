/*
 * Reads and changes the key or pad button of a binding, and puts current key names into
 * instruction text. changeKey and changePad take the same path: refuse a reserved switch, read the
 * slot's old one, stop if both are equal, then hand old and new to rebind. That template edits
 * copies of the binding tables, with KeyKind or PadKind telling it where a binding keeps its
 * switches, and writes back the entries it marked. withKeyNames reads through keyOf too, so text
 * and rebinding agree on which key a slot has.
 */
#include "platform/input/KeyChange.h"

#include "platform/input/InputAxes.h"
#include "platform/input/InputNames.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {
namespace {

// Escape always leads out of a screen and F11 always switches the window.
bool reserved(Key key) { return key == Key::Escape || key == Key::F11; }

bool reserved(PadButton pad) { return pad == PadButton::Start; }

// Copies of the binding tables to change; only the bindings that changed are
// set again (and so saved).
struct BindingTables {
    std::vector<ButtonBinding> buttons;
    std::vector<AxisBinding> axes;
    // Flag i belongs to entry i of buttons or axes. Members are initialised in declaration order,
    // so these must stay below the vectors whose sizes they take.
    std::vector<bool> buttonChanged, axisChanged;

    explicit BindingTables(InputAxes& input)
        : buttons(input.buttonBindings()),
          axes(input.axisBindings()),
          buttonChanged(buttons.size()),
          axisChanged(axes.size()) {}

    void applyTo(InputAxes& input) const {
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttonChanged[i]) input.setButtonBinding(buttons[i]);
        for (std::size_t i = 0; i < axes.size(); ++i)
            if (axisChanged[i]) input.setAxisBinding(axes[i]);
    }
};

// What keys and pad buttons differ in, for the one rebinding rule below:
// where a binding keeps them, and how an empty slot reads.
struct KeyKind {
    using Value = Key; // an axis side's, Key::None when empty
    using Item = Key;  // one of a button's
    static std::vector<Item>& of(ButtonBinding& b) { return b.keys; }
    // Every key of an axis, the alternative ones too (which stand for no side).
    static std::vector<std::pair<Value*, AxisSide>> of(AxisBinding& a) {
        // The pointers lead into `a` itself, so a write through one edits the binding; they must
        // not outlive it.
        return {{&a.negative, AxisSide::Negative},
                {&a.positive, AxisSide::Positive},
                {&a.altNegative, AxisSide::None},
                {&a.altPositive, AxisSide::None}};
    }
    static bool empty(Value v) { return v == Key::None; }
    static Item item(Value v) { return v; }
};

struct PadKind {
    using Value = std::optional<PadButton>;
    using Item = PadButton;
    static std::vector<Item>& of(ButtonBinding& b) { return b.padButtons; }
    static std::vector<std::pair<Value*, AxisSide>> of(AxisBinding& a) {
        return {{&a.padNegative, AxisSide::Negative}, {&a.padPositive, AxisSide::Positive}};
    }
    static bool empty(Value v) { return !v; }
    // Needs empty(v) to be false first, as dereferencing an empty optional is undefined. The
    // conditions in rebind test in that order.
    static Item item(Value v) { return *v; }
};

template <class Kind>
struct Rebound {
    bool swapped = false;
    KeySlot other;
    typename Kind::Value otherValue{};
};

// Gives `slot` the key (or pad button) `wanted` in place of `old`: a binding
// that had `wanted` gets `old` instead, or loses `wanted` where it already has
// `old` or `old` is empty. The first such binding is the one reported.
template <class Kind>
Rebound<Kind> rebind(InputAxes& input, const KeySlot& slot, typename Kind::Item wanted, typename Kind::Value old) {
    Rebound<Kind> result;
    auto noteSwap = [&](const std::string& name, AxisSide side) {
        if (!result.swapped) result.swapped = true, result.other = {name, side}, result.otherValue = old;
    };
    BindingTables tables(input);
    for (std::size_t i = 0; i < tables.buttons.size(); ++i) {
        ButtonBinding& b = tables.buttons[i];
        auto& items = Kind::of(b);
        // A slot without a side names a button. Its whole list is replaced, so {space, z} becomes
        // {wanted}, and the continue keeps the slot from swapping with itself.
        if (slot.side == AxisSide::None && b.name == slot.binding) {
            items = {wanted};
            tables.buttonChanged[i] = true;
            continue;
        }
        auto it = std::find(items.begin(), items.end(), wanted);
        if (it == items.end()) continue;
        // With Jump on space and Fire on x, giving Jump x puts space on Fire. If Fire held {x,
        // space}, x is erased instead, so space is not listed twice.
        if (Kind::empty(old) || std::find(items.begin(), items.end(), Kind::item(old)) != items.end()) items.erase(it);
        else *it = Kind::item(old);
        tables.buttonChanged[i] = true;
        noteSwap(b.name, AxisSide::None);
    }
    for (std::size_t i = 0; i < tables.axes.size(); ++i) {
        AxisBinding& a = tables.axes[i];
        typename Kind::Value* target = nullptr;
        for (auto [value, side] : Kind::of(a)) {
            // Alternative keys carry AxisSide::None, and so does a button slot. Without the last
            // test, a button slot would also match them on an axis of the same name.
            const bool isTarget = a.name == slot.binding && side == slot.side && side != AxisSide::None;
            if (isTarget) target = value;
            // The other side of the same axis can swap too: with a on negative and d on positive,
            // giving a to the positive side moves d to the negative one.
            if (isTarget || Kind::empty(*value) || Kind::item(*value) != wanted) continue;
            *value = old;
            tables.axisChanged[i] = true;
            noteSwap(a.name, side);
        }
        if (target) {
            *target = wanted;
            tables.axisChanged[i] = true;
        }
    }
    tables.applyTo(input);
    return result;
}

} // namespace

// An unknown binding and one without a key both give Key::None. The alternative keys of an axis
// are not considered.
Key keyOf(const InputAxes& input, const KeySlot& slot) {
    if (slot.side == AxisSide::None) {
        const ButtonBinding* b = input.findButtonBinding(slot.binding);
        return b && !b->keys.empty() ? b->keys.front() : Key::None;
    }
    const AxisBinding* a = input.findAxisBinding(slot.binding);
    if (!a) return Key::None;
    return slot.side == AxisSide::Negative ? a->negative : a->positive;
}

// When `changed` is false, `refusal` tells the two cases apart: it has text for a reserved key and
// is empty when the slot already has the key.
KeyChange changeKey(InputAxes& input, const KeySlot& slot, Key key) {
    KeyChange result;
    if (reserved(key)) {
        result.refusal = std::string(keyName(key)) + " is kept for the menus and the window";
        return result;
    }
    // Read before rebind overwrites the slot, because this is the key a displaced binding
    // receives.
    const Key old = keyOf(input, slot);
    if (key == old) return result;

    const Rebound<KeyKind> rebound = rebind<KeyKind>(input, slot, key, old);
    result.swapped = rebound.swapped, result.other = rebound.other, result.otherKey = rebound.otherValue;
    result.changed = true;
    return result;
}

std::optional<PadButton> padOf(const InputAxes& input, const KeySlot& slot) {
    if (slot.side == AxisSide::None) {
        const ButtonBinding* b = input.findButtonBinding(slot.binding);
        return b && !b->padButtons.empty() ? std::optional(b->padButtons.front()) : std::nullopt;
    }
    const AxisBinding* a = input.findAxisBinding(slot.binding);
    if (!a) return std::nullopt;
    return slot.side == AxisSide::Negative ? a->padNegative : a->padPositive;
}

PadChange changePad(InputAxes& input, const KeySlot& slot, PadButton pad) {
    PadChange result;
    if (reserved(pad)) {
        result.refusal = "pad " + std::string(padButtonName(pad)) + " is kept for the menus";
        return result;
    }
    const std::optional<PadButton> old = padOf(input, slot);
    // An unbound slot gives an empty optional, which never equals a button, so the change goes
    // ahead.
    if (old == pad) return result;

    const Rebound<PadKind> rebound = rebind<PadKind>(input, slot, pad, old);
    result.swapped = rebound.swapped, result.other = rebound.other, result.otherPad = rebound.otherValue;
    result.changed = true;
    return result;
}

// For "Press {key:Jump}!" the mark starts at 6 and closes at 15, so the name is the 4 characters
// from 11, and copying resumes at 16. Inserted names are not scanned again.
std::string withKeyNames(const InputAxes& input, std::string_view text) {
    constexpr std::string_view opening = "{key:";
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t start = text.find(opening, at);
        // A failed search passes npos on, so one test ends the loop both when no mark is left and
        // when a brace is never closed. That tail is copied as it stands.
        const std::size_t end = start == std::string_view::npos ? start : text.find('}', start);
        if (end == std::string_view::npos) break;
        out.append(text.substr(at, start - at));
        std::string_view name = text.substr(start + opening.size(), end - start - opening.size());
        KeySlot slot;
        // The empty test comes first because back() on an empty view is undefined.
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
