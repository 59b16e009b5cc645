/*
 * Pairs a pointer's press with its release to raise a click, and derives the tint from that held
 * state.
 */
#include "platform/ui/Button.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace engine {

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    onClick_.Invoke();
    return true;
}

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject().getComponent<Graphic>();
}

Color Button::tint() const {
    // Without a UiSystem the null matches no button, so none is highlighted.
    const auto* ui = engine().findSystem<UiSystem>();
    return tint(ui ? ui->hovered() : nullptr);
}

Color Button::tint(const PointerHandler* hovered) const {
    // Tested first, so a button made non-interactable mid-press shows disabled although still
    // held.
    if (!interactable) return colors.disabled;
    if (isPressed()) return colors.pressed;
    if (hovered == this) return colors.highlighted;
    return colors.normal;
}

void Button::onPointerDown(const PointerEvent& e) {
    if (interactable) pressedBy_ = e.pointerId;
}

void Button::onPointerUp(const PointerEvent& e, bool over) {
    const bool mine = pressedBy_ == e.pointerId;
    // Cleared before click(), so onClick handlers already see the button released.
    pressedBy_ = noPointer;
    if (mine && over) click();
}

} // namespace engine
