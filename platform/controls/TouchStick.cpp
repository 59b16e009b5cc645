/*
 * Maps one finger's offset from the stick's centre to two virtual axes, together at most 1 long.
 * Press and drag go through moveTo(), lift and disable through release(), and both end in
 * publish().
 */
#include "platform/controls/TouchStick.h"

#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

float TouchStick::travel() const {
    if (radius > 0) return radius;
    if (auto* layout = gameObject().getComponent<RectTransform>()) {
        const ScreenRect r = layout->rect();
        // Kept at 1 or more because moveTo() divides by it.
        return std::max(1.0f, std::min(r.width, r.height) * 0.5f);
    }
    return 50;
}

void TouchStick::onPointerDown(const PointerEvent& e) {
    if (isHeld()) return; // a second finger does not take the stick over
    pointer_ = e.pointerId;
    // Read before moveTo() shifts the knob, so release() can put it back.
    if (RectTransform* k = knob.get()) knobRest_ = k->anchoredPosition;
    moveTo(e.position);
}

void TouchStick::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) moveTo(e.position);
}

void TouchStick::onPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId == pointer_) release();
}

void TouchStick::onDisable() {
    // Before a first press knobRest_ has not been read from the knob, and release() would move the
    // knob there.
    if (isHeld()) release();
}

void TouchStick::moveTo(const Vec2& point) {
    auto* layout = gameObject().getComponent<RectTransform>();
    const Vec2 centre = layout ? layout->rect().center() : point;
    const float r = travel();
    // With a travel of 110, a finger 66 right and 88 up gives (0.6, -0.8), published as (0.6, 0.8)
    // unless the dead zone covers it. Twice as far out is scaled back to the same.
    Vec2 offset = (point - centre) / r;
    const float length = glm::length(offset);
    if (length > 1) offset /= length;
    if (RectTransform* k = knob.get()) k->anchoredPosition = knobRest_ + offset * r;
    // Canvas y grows downwards; pushing up is forwards.
    value_ = glm::length(offset) <= deadZone ? Vec2{0} : Vec2{offset.x, -offset.y};
    publish();
}

void TouchStick::release() {
    pointer_ = none;
    value_ = Vec2{0};
    if (RectTransform* k = knob.get()) k->anchoredPosition = knobRest_;
    publish();
}

void TouchStick::publish() {
    auto& input = engine().input();
    input.setVirtualAxis(horizontalAxis, value_.x);
    input.setVirtualAxis(verticalAxis, value_.y);
}

} // namespace engine
