#pragma once
// The on-screen movement stick: a finger (or the mouse) pressed on it and
// dragged moves the virtual axes `horizontalAxis` and `verticalAxis` by how
// far it is from the stick's centre, up to `radius` canvas units for full
// deflection (the value stays inside the unit circle), so a full push gives
// the same axis as the keyboard. Up the screen is positive. The knob, when
// set, follows the finger; letting go (or hiding the control) returns both
// axes and the knob to rest.

#include "platform/core/Ref.h"
#include "platform/ui/PointerHandler.h"

#include <string>

namespace engine {

class RectTransform;

class TouchStick : public PointerHandler {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    float radius = 0;   // canvas units; 0: half the stick's smaller side
    float deadZone = 0; // fraction of the radius that reads as rest
    Ref<RectTransform> knob;

    Vec2 value() const { return value_; }
    bool isHeld() const { return pointer_ != none; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;
    void onDisable() override;

private:
    static constexpr int none = -1000;
    void moveTo(const Vec2& canvasPoint);
    void release();
    void publish();
    float travel() const;

    int pointer_ = none;
    Vec2 value_{0};
    Vec2 knobRest_{0};
};

} // namespace engine
