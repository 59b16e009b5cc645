/*
 * Maps pointer positions to a value and the value to the fill and handle anchors. Pointer input
 * passes through the normalized setter into setValue, which clamps, redraws and notifies.
 */
#include "platform/ui/Slider.h"

#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::clampValue(float v) const {
    // Ordering the bounds lets a range run backwards; std::clamp requires low not above high.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setRange(float min, float max) {
    min_ = min, max_ = max;
    setValue(value_);
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // An unchanged value stops here, so a drag held past an end does not notify again.
    if (v == value_) return;
    value_ = v;
    // Visuals come first, so listeners find the slider already updated.
    updateVisuals();
    onValueChanged_.Invoke(value_);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
    updateVisuals();
}

// Equal bounds would divide by zero.
float Slider::normalizedValue() const { return max_ == min_ ? 0.0f : (value_ - min_) / (max_ - min_); }

void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::updateVisuals() {
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.get()) fill->anchorMin.x = 0, fill->anchorMax.x = t;
    if (RectTransform* handle = handleRect.get()) handle->anchorMin.x = handle->anchorMax.x = t;
}

void Slider::setFromPointer(const PointerEvent& e) {
    const auto* layout = gameObject().getComponent<RectTransform>();
    if (!layout) return;
    const ScreenRect r = layout->rect();
    if (r.width <= 0) return;
    // With r.x 100 and width 200, a pointer at 150 gives 0.25; positions outside the rectangle
    // clamp to the ends.
    setNormalizedValue((e.position.x - r.x) / r.width);
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (interactable) setFromPointer(e);
}

void Slider::onPointerDrag(const PointerEvent& e) {
    if (interactable) setFromPointer(e);
}

} // namespace engine
