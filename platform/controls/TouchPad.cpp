/*
 * Gathers one finger's drag and publishes it once a frame as two virtual axes. The finger that
 * pressed first owns the pad until it lifts or the pad is disabled.
 */
#include "platform/controls/TouchPad.h"

#include "platform/core/Engine.h"

namespace engine {

void TouchPad::onPointerDown(const PointerEvent& e) {
    if (!isHeld()) pointer_ = e.pointerId;
}

void TouchPad::onPointerDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) pending_ += e.delta;
}

void TouchPad::onPointerUp(const PointerEvent& e, bool) {
    if (e.pointerId != pointer_) return;
    // Letting go keeps the pending distance, so the last stretch still reaches onLateUpdate().
    pending_ += e.delta;
    pointer_ = none;
}

void TouchPad::onLateUpdate() {
    publish(Vec2{pending_.x, -pending_.y} * sensitivity);
    // Without this a resting finger would go on turning the view.
    pending_ = Vec2{0};
}

void TouchPad::onDisable() {
    pointer_ = none;
    pending_ = Vec2{0};
    publish(Vec2{0});
}

void TouchPad::publish(const Vec2& value) {
    auto& input = engine().input();
    input.setVirtualAxis(horizontalAxis, value.x);
    input.setVirtualAxis(verticalAxis, value.y);
}

} // namespace engine
