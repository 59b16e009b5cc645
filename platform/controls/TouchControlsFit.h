#pragma once
// Keeps the on-screen controls clear of what the player must read. Each
// control under this object, in the order it was built, stays where its
// layout put it while that place is free; otherwise it moves to the nearest
// free place: inside the screen, clear of every readout and of the controls
// placed before it, and within its thumb's reach of its bottom corner (the
// left one for a control anchored on the left half, else the right one).
// So a larger HUD or a screen of another shape moves only the controls it
// would cover, and only as far as it must; no control changes its size.
//
// Refits after the frame's updates whenever the screen's size or a readout's
// place has changed (the HUD scale setting, a turned tablet), before the
// frame is drawn. Controls are the fixed-size children (equal anchors); a
// child that stretches, such as the look area, is not one.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/ScreenRect.h"

#include <functional>
#include <vector>

namespace engine {

class RectTransform;

class TouchControlsFit : public Component {
public:
    // Adds where the readouts are now, in screen pixels, to an empty list
    // kept from frame to frame. Hidden ones belong in it too, so that a
    // warning that comes and goes leaves the controls be.
    std::function<void(std::vector<ScreenRect>&)> readouts;
    static constexpr float defaultGap = 12;
    float gap = defaultGap; // canvas units kept free round each control and at the screen's edges

    void onLateUpdate() override;

private:
    struct Control {
        Ref<RectTransform> rect;
        Vec2 designed;
    };
    void fit(const std::vector<ScreenRect>& readoutPixels);

    std::vector<Control> controls_;
    bool recorded_ = false;
    Vec2 fittedScreen_{-1, -1};
    std::vector<ScreenRect> fittedReadouts_, readoutsNow_;
};

} // namespace engine
