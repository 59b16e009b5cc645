#pragma once
// A component that takes pointer and touch presses on its object's UI
// rectangle (buttons, sliders, the on-screen touch controls).
//
// The UI system hit-tests graphics with raycastTarget set, top-most first,
// and hands the press to the first enabled handler on the hit object or up
// its ancestors (a button's label passes a press on to the button). That
// handler then owns that pointer until it is released: it gets
// onPointerDrag whenever the pointer moves (even outside its rectangle) and
// one onPointerUp. Several pointers (fingers) may press at once; each event
// carries its pointerId (-1 the mouse).
//
// A press that ends without a release (the pointer gets locked for mouse
// look, or a touch vanishes) ends with onPointerUp(over = false) where the
// pointer last was. A handler disabled mid-press gets no further events for
// that press: its onDisable is where it lets go.

#include "platform/core/Component.h"
#include "platform/ui/PointerEvent.h"

namespace engine {

class PointerHandler : public Component {
public:
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    // `over`: whether the pointer was released over this handler's object
    // (the test for a click).
    virtual void onPointerUp(const PointerEvent&, bool /*over*/) {}
    // Whether this handler takes presses now. One that does not (a button
    // that is not interactable) still blocks the press from what lies below.
    virtual bool acceptsPointer() const { return true; }
};

} // namespace engine
