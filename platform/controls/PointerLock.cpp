#include "platform/controls/PointerLock.h"

#include "platform/core/Engine.h"
#include "platform/controls/TouchPad.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"

namespace engine {

bool PointerLock::locked() const { return engine().rawInput().pointerLocked; }

void PointerLock::setLocked(bool lock) {
    wanted_ = lock;
    apply(lock);
}

void PointerLock::apply(bool lock) {
    if (auto* backend = engine().inputBackend()) backend->setPointerLocked(lock);
    // The raw state says so at once, also for backends that have no cursor.
    engine().rawInput().pointerLocked = lock;
}

void PointerLock::onEnable() {
    if (lockOnEnable || wanted_) setLocked(true);
}

void PointerLock::onUpdate() {
    const InputState& raw = engine().rawInput();
    // Also when the browser freed the pointer on that key before us: the
    // player asked for the cursor, a resume must not take it.
    if (raw.keyDown(unlockKey) && (!unlockKeyFree || unlockKeyFree())) {
        if (raw.pointerLocked) setLocked(false);
        else wanted_ = false;
        return;
    }
    if (raw.pointerLocked) return;
    if (!raw.pointerUp(PointerButton::Left)) return;
    // A click on a widget belongs to the widget; the touch look area is
    // part of the view.
    const auto* ui = engine().findSystem<UiSystem>();
    if (Graphic* hit = ui ? ui->hitTest(raw.pointerPosition) : nullptr;
        hit && !hit->gameObject().getComponentInParent<TouchPad>())
        return;
    setLocked(true);
}

void PointerLock::onDisable() {
    if (locked()) apply(false);
}

} // namespace engine
