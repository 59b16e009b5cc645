/*
 * Runs one row of a controls screen as a small state machine. listen() arms the row, onUpdate
 * waits for a key on a later frame and passes it to take(), which changes the binding through
 * changeKey and reports a refusal or swap in `status`. refresh() rebuilds the caption from
 * listening_ and the current bindings, so it has to follow each change of either.
 */
#include "platform/misc/KeyRebinder.h"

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
        caption->text = shownName() + ": press a key (Esc cancels)";
        return;
    }
    std::string keys;
    if (side != AxisSide::None) {
        if (const Key key = keyOf(engine().input(), slot()); key != Key::None) keys = keyName(key);
    } else if (const ButtonBinding* binding = engine().input().findButtonBinding(bindingName)) {
        // A button lists its keys joined by commas, while an axis side shows just its main key.
        for (Key key : binding->keys) keys += (keys.empty() ? "" : ", ") + std::string(keyName(key));
    }
    caption->text = shownName() + ": " + (keys.empty() ? std::string("-") : keys);
}

void KeyRebinder::onUpdate() {
    if (!listening_ || time().frameCount == listenedAtFrame_) return;
    const std::optional<Key> key = engine().input().firstKeyDown();
    if (!key) return;
    // Cleared before refresh(), which would otherwise show the prompt again.
    listening_ = false;
    answeredAtFrame_ = time().frameCount;
    // Escape also counts as an answer for answeredThisFrame(), but never reaches changeKey.
    if (*key != Key::Escape) take(*key);
    refresh();
}

void KeyRebinder::take(Key key) {
    const KeyChange change = changeKey(engine().input(), slot(), key);
    if (!change.refusal.empty()) {
        if (status) status->text = change.refusal;
        return;
    }
    if (!change.swapped) return;
    // The other row shows its new key at once, and the player reads why.
    std::string otherName = change.other.binding;
    // The default name stays when no row shows the other slot, such as an axis's alternative key.
    for (KeyRebinder* row : engine().findObjectsOfType<KeyRebinder>()) {
        if (row->slot() == change.other) otherName = row->shownName();
        row->refresh();
    }
    if (status)
        status->text = std::string(keyName(key)) + " was on " + otherName + ": " + otherName + " is now on " +
                       (change.otherKey == Key::None ? std::string("no key") : std::string(keyName(change.otherKey)));
}

void KeyRebinder::onDisable() {
    listening_ = false;
    refresh();
}

} // namespace engine
