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
    refresh();
}

void KeyRebinder::refresh() {
    if (!caption) return;
    const std::string& shown = label.empty() ? bindingName : label;
    if (listening_) {
        caption->text = shown + ": press a key (Esc cancels)";
        return;
    }
    const ButtonBinding* binding = engine().input().findButtonBinding(bindingName);
    std::string keys;
    if (binding)
        for (Key key : binding->keys) keys += (keys.empty() ? "" : ", ") + std::string(keyName(key));
    caption->text = shown + ": " + (keys.empty() ? std::string("-") : keys);
}

void KeyRebinder::onUpdate() {
    if (!listening_ || time().frameCount == listenedAtFrame_) return;
    const std::optional<Key> key = engine().input().firstKeyDown();
    if (!key) return;
    listening_ = false;
    if (*key != Key::Escape) {
        if (const ButtonBinding* current = engine().input().findButtonBinding(bindingName)) {
            ButtonBinding changed = *current;
            changed.keys = {*key};
            engine().input().setButtonBinding(std::move(changed));
        }
    }
    refresh();
}

void KeyRebinder::onDisable() {
    listening_ = false;
    refresh();
}

} // namespace engine
