#pragma once
// A component that takes pointer and touch presses on its object's UI
// rectangle (buttons, sliders, the on-screen touch controls). The UI system
// hit-tests graphics with raycastTarget set, top-most first, and hands the
// press to the handler on the hit object or its nearest ancestor that has
// one. That handler then receives the drags and the release of that pointer.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

namespace engine {

class PointerHandler : public Component {
public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    // `over` tells whether the pointer was still over this handler's object.
    virtual void onPointerUp(const PointerEvent&, bool /*over*/) {}
    // Whether this handler takes presses now (a non-interactable button still
    // blocks them, but does nothing).
    virtual bool acceptsPointer() const { return true; }
};

} // namespace engine
