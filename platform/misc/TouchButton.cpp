#include "platform/misc/TouchButton.h"

#include "platform/core/Engine.h"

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

void TouchButton::publish() { engine().input().setVirtualButton(buttonName, isHeld()); }

} // namespace engine
