/*
 * Runs one row's wait for a new key and keeps its text in step with the bindings. listen() arms
 * the row, onUpdate() hands the first key or pad button of a later frame to the matching take(),
 * and that asks the input layer for the change and passes the outcome to report(). A swap also
 * redraws the other rows, since one of them may show the binding that gave up its key.
 */
#include "platform/controls/KeyRebinder.h"

#include "platform/core/Engine.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputNames.h"
#include "platform/ui/Text.h"

namespace engine {

void KeyRebinder::listen() {
    listening_ = true;
    // The key or click that started listening is not the answer.
    listenedAtFrame_ = time().frameCount;
    if (status) status->text.clear();
    refresh();
}

bool KeyRebinder::answeredThisFrame() const { return answeredAtFrame_ == time().frameCount; }

void KeyRebinder::refresh() {
    if (!caption) return;
    if (listening_) {
        caption->text = shownName() + ": press a key or pad button (Esc or Start cancels)";
        return;
    }
    std::string keys;
    if (side != AxisSide::None) {
        if (const Key key = keyOf(engine().input(), slot()); key != Key::None) keys = keyName(key);
    } else if (const ButtonBinding* binding = engine().input().findButtonBinding(bindingName)) {
        for (Key key : binding->keys) keys += (keys.empty() ? "" : ", ") + std::string(keyName(key));
    }
    std::string pads;
    if (side != AxisSide::None) {
        if (const auto pad = padOf(engine().input(), slot())) pads = padButtonName(*pad);
    } else if (const ButtonBinding* binding = engine().input().findButtonBinding(bindingName)) {
        for (PadButton pad : binding->padButtons) pads += (pads.empty() ? "" : ", ") + std::string(padButtonName(pad));
        // The trigger is no button to rebind here, but the player still reads it.
        if (binding->padTrigger) pads += (pads.empty() ? "" : ", ") + std::string(padAxisName(*binding->padTrigger));
    }
    // A missing key shows as a dash, while a missing pad button drops the whole pad part: a row
    // called Jump with no key and a pad button named X reads "Jump: - / pad X".
    caption->text =
        shownName() + ": " + (keys.empty() ? std::string("-") : keys) + (pads.empty() ? "" : " / pad " + pads);
}

void KeyRebinder::onUpdate() {
    if (!listening_ || time().frameCount == listenedAtFrame_) return;
    const std::optional<Key> key = engine().input().firstKeyDown();
    // A key wins over a pad button pressed in the same frame, so one answer makes at most one
    // change.
    const std::optional<PadButton> pad = key ? std::nullopt : engine().input().firstPadButtonDown();
    if (!key && !pad) return;
    // Cleared before the refreshes below, which would otherwise draw the prompt again. A cancel
    // passes here too and leaves the binding as it was.
    listening_ = false;
    answeredAtFrame_ = time().frameCount;
    if (key && *key != Key::Escape) take(*key);
    if (pad && *pad != PadButton::Start) take(*pad);
    refresh();
}

std::string KeyRebinder::refreshRows(const KeySlot& other) {
    // Stands when no row found has that slot: the player then reads the plain binding name.
    std::string otherName = other.binding;
    for (KeyRebinder* row : engine().findObjectsOfType<KeyRebinder>()) {
        if (row->slot() == other) otherName = row->shownName();
        row->refresh();
    }
    return otherName;
}

void KeyRebinder::report(const std::string& refusal, bool swapped, const KeySlot& other, const std::string& taken,
                         const std::string& otherNow) {
    if (!refusal.empty()) {
        if (status) status->text = refusal;
        return;
    }
    // A change without a swap needs no message; onUpdate() redraws this row after take().
    if (!swapped) return;
    // The other row shows its new key at once, and the player reads why.
    const std::string otherName = refreshRows(other);
    if (status) status->text = taken + " was on " + otherName + ": " + otherName + " is now on " + otherNow;
}

void KeyRebinder::take(Key key) {
    const KeyChange change = changeKey(engine().input(), slot(), key);
    report(change.refusal, change.swapped, change.other, std::string(keyName(key)),
           change.otherKey == Key::None ? std::string("no key") : std::string(keyName(change.otherKey)));
}

void KeyRebinder::take(PadButton pad) {
    const PadChange change = changePad(engine().input(), slot(), pad);
    report(change.refusal, change.swapped, change.other, "pad " + std::string(padButtonName(pad)),
           change.otherPad ? "pad " + std::string(padButtonName(*change.otherPad)) : std::string("no pad button"));
}

void KeyRebinder::onDisable() {
    // A row hidden while it listens must not take a key press once it is shown again.
    listening_ = false;
    refresh();
}

} // namespace engine
