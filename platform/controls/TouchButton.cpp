/*
 * Turns pointer presses into a held virtual button. Press, release and disable each change the
 * list of pointers and then call publish(), which passes the held state on.
 */
#include "platform/controls/TouchButton.h"

#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace engine {

void TouchButton::onPointerDown(const PointerEvent& e) {
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end()) pointers_.push_back(e.pointerId);
    publish();
}

void TouchButton::onPointerUp(const PointerEvent& e, bool) {
    // Lifting anywhere lets go: a finger that slid off is still a release.
    std::erase(pointers_, e.pointerId);
    publish();
}

void TouchButton::onDisable() {
    pointers_.clear();
    publish();
}

void TouchButton::publish() {
    engine().input().setVirtualButton(buttonName, isHeld());
    Graphic* g = gameObject().getComponent<Graphic>();
    // Colours change only when the held state flips: a second finger would otherwise save the
    // darkened colour as the rest colour.
    if (!g || tinted_ == isHeld()) return;
    if (isHeld()) restColor_ = g->color, g->color = restColor_ * pressedTint;
    else g->color = restColor_;
    tinted_ = isHeld();
}

} // namespace engine
