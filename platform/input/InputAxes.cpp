#include "platform/input/InputAxes.h"

#include <cmath>

namespace engine {

InputAxes::InputAxes() {
    using K = Key;
    using P = PadButton;
    buttonBindings_ = {
        {"Fire1", {K::LeftCtrl}, {PointerButton::Left}, {}, PadAxis::RightTrigger},
        {"Fire2", {K::LeftShift}, {}, {P::LeftStick}, {}},
        {"Aim", {K::LeftAlt}, {PointerButton::Right}, {}, PadAxis::LeftTrigger},
        {"Jump", {K::Space}, {}, {P::A}, {}},
        {"Crouch", {K::C}, {}, {P::B}, {}},
        {"Shoot", {K::F}, {PointerButton::Middle}, {P::Y}, {}},
        {"ThrowGrenade", {K::G}, {}, {P::RightShoulder}, {}},
        {"Melee", {K::V}, {}, {P::RightStick}, {}},
        {"Reload", {K::R}, {}, {P::X}, {}},
        {"Inventory", {K::Tab}, {}, {P::Back}, {}},
        {"CycleWeapons", {K::E}, {}, {P::LeftShoulder}, {}},
        {"Submit", {K::Return}, {}, {P::A}, {}},
        {"Cancel", {K::Escape}, {}, {P::Start}, {}},
    };
    AxisBinding horizontal{"Horizontal", K::A, K::D, K::Left, K::Right, PadAxis::LeftX};
    AxisBinding vertical{"Vertical", K::S, K::W, K::Down, K::Up, PadAxis::LeftY, true};
    AxisBinding mouseX{"Mouse X"};
    mouseX.padAxis = PadAxis::RightX;
    mouseX.pointerAxis = 0;
    AxisBinding mouseY{"Mouse Y"};
    mouseY.padAxis = PadAxis::RightY;
    mouseY.invertPad = true;
    mouseY.pointerAxis = 1;
    mouseY.pointerScale = -0.1f; // screen Y grows downwards, looking up is positive
    axisBindings_ = {horizontal, vertical, mouseX, mouseY};
}

bool InputAxes::bindingHeld(const ButtonBinding& b, const InputState& raw) const {
    for (Key k : b.keys)
        if (raw.key(k)) return true;
    for (PointerButton p : b.pointerButtons)
        if (raw.pointer(p) && raw.pointerLocked) return true; // an unlocked click belongs to the UI
    for (PadButton p : b.padButtons)
        if (raw.pad(p)) return true;
    return b.padTrigger && raw.padAxis(*b.padTrigger) > 0.5f;
}

float InputAxes::bindingValue(const AxisBinding& b, const InputState& raw) const {
    float keys = 0;
    if (raw.key(b.positive) || raw.key(b.altPositive)) keys += 1;
    if (raw.key(b.negative) || raw.key(b.altNegative)) keys -= 1;
    float pad = 0;
    if (b.padAxis) {
        pad = raw.padAxis(*b.padAxis) * (b.invertPad ? -1.0f : 1.0f);
        if (std::abs(pad) < b.deadZone) pad = 0;
    }
    float pointer = 0;
    if (b.pointerAxis >= 0 && raw.pointerLocked) pointer = raw.pointerDelta[b.pointerAxis] * b.pointerScale;
    float value = keys;
    for (float v : {pad, pointer})
        if (std::abs(v) > std::abs(value)) value = v;
    return value;
}

void InputAxes::update(const InputState& raw, float dt) {
    raw_ = raw;
    for (const auto& b : buttonBindings_) {
        bool held = bindingHeld(b, raw);
        if (auto v = virtualButtons_.find(b.name); v != virtualButtons_.end() && v->second) held = true;
        auto& s = buttons_[b.name];
        s.down = held && !s.held;
        s.up = !held && s.held;
        s.held = held;
    }
    // Virtual buttons with no binding still count (a touch-only control).
    for (const auto& [name, held] : virtualButtons_) {
        if (hasButton(name)) continue;
        auto& s = buttons_[name];
        s.down = held && !s.held;
        s.up = !held && s.held;
        s.held = held;
    }
    for (const auto& b : axisBindings_) {
        float value = bindingValue(b, raw);
        if (auto v = virtualAxes_.find(b.name); v != virtualAxes_.end() && std::abs(v->second) > std::abs(value))
            value = v->second;
        auto& s = axes_[b.name];
        s.raw = glm::clamp(value, -1.0f, 1.0f);
        if (b.pointerAxis >= 0) {
            s.raw = value; // mouse look is not clamped nor smoothed
            s.smoothed = value;
            continue;
        }
        // Smoothing towards the raw value; turning round snaps through zero.
        if (s.raw != 0 && s.smoothed != 0 && (s.raw > 0) != (s.smoothed > 0)) s.smoothed = 0;
        const float rate = s.raw == 0 ? b.gravity : b.sensitivity;
        s.smoothed = moveTowards(s.smoothed, s.raw, rate * dt);
    }
}

float InputAxes::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0 : it->second.smoothed;
}

float InputAxes::getAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0 : it->second.raw;
}

bool InputAxes::getButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool InputAxes::getButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool InputAxes::getButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

bool InputAxes::hasButton(std::string_view name) const {
    for (const auto& b : buttonBindings_)
        if (b.name == name) return true;
    return false;
}

bool InputAxes::hasAxis(std::string_view name) const {
    for (const auto& b : axisBindings_)
        if (b.name == name) return true;
    return false;
}

void InputAxes::setVirtualButton(std::string_view name, bool held) { virtualButtons_[std::string(name)] = held; }
void InputAxes::setVirtualAxis(std::string_view name, float value) { virtualAxes_[std::string(name)] = value; }
void InputAxes::clearVirtual() {
    for (auto& [name, held] : virtualButtons_) held = false;
    virtualAxes_.clear();
}

} // namespace engine
