#pragma once
// A horizontal slider (the volume settings): `value` in [minValue, maxValue],
// dragged by the pointer across its rectangle. Setting the value raises
// onValueChanged when it changes; setValueWithoutNotify does not. When set,
// `fillRect` is stretched to the value and `handleRect` follows it.

#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Slider : public PointerHandler {
public:
    bool interactable = true;
    bool wholeNumbers = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setRange(float min, float max); // keeps the value inside, notifying if it moves
    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    UiEvent<float>& onValueChanged() { return onValueChanged_; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    bool acceptsPointer() const override { return interactable; }

private:
    float clampValue(float v) const;
    void updateVisuals();
    void setFromPointer(const PointerEvent& e);

    float min_ = 0, max_ = 1, value_ = 0;
    UiEvent<float> onValueChanged_;
};

} // namespace engine
