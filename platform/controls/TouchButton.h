#pragma once
// An on-screen button of the touch controls: while a finger (or the mouse)
// holds it, the virtual button `buttonName` of the input layer is held, so
// the game reads it by name like a key. Several fingers may hold it at once;
// it lets go when the last one lifts, and at once when the control is
// hidden or disabled (a pause must not leave the gun firing). While held,
// the button's graphic (the Graphic on its object) is drawn darker.

#include "platform/render/Color.h"
#include "platform/ui/PointerHandler.h"

#include <string>
#include <vector>

namespace engine {

class TouchButton : public PointerHandler {
public:
    std::string buttonName = "Fire1";
    Color pressedTint{0.78f, 0.78f, 0.78f, 1};

    bool isHeld() const { return !pointers_.empty(); }

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;
    void onDisable() override;

private:
    void publish();
    std::vector<int> pointers_;
    bool tinted_ = false;
    Color restColor_;
};

} // namespace engine
