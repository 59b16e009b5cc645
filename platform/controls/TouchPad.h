#pragma once
// The look area of the touch controls: dragging a finger across it turns the
// view, as moving the mouse does. Each frame the distance dragged (canvas
// units) times `sensitivity` becomes that frame's "Mouse X" / "Mouse Y"
// (up the screen looks up); with no drag the axes read zero.

#include "platform/ui/PointerHandler.h"

#include <string>

namespace engine {

class TouchPad : public PointerHandler {
public:
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    float sensitivity = 0.1f; // axis units per canvas unit, as the mouse per pixel

    bool isHeld() const { return pointer_ != none; }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerDrag(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;
    // After the UI delivered this frame's drags: hand them to the next input read.
    void onLateUpdate() override;
    void onDisable() override;

private:
    static constexpr int none = -1000;
    void publish(const Vec2& value);

    int pointer_ = none;
    Vec2 pending_{0};
};

} // namespace engine
