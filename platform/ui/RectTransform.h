#pragma once
// Where a UI element sits inside its parent's rectangle. The anchors are
// fractions of the parent (0,0 top left; 1,1 bottom right); with both anchors
// equal the element has size `sizeDelta` and its pivot sits `anchoredPosition`
// away from the anchor point. With anchors apart it stretches with the parent
// and `sizeDelta` is added to the stretched size. The object's local scale
// (x, y) scales the rectangle about the pivot. The parent rectangle is the
// parent object's: its own layout if it has a RectTransform, else its
// parent's, up to the root canvas, which fills the screen whatever its own
// layout says. Outside any canvas the top is the screen in pixels.

#include "platform/core/Component.h"
#include "platform/ui/ScreenRect.h"

namespace engine {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}; // canvas units, y downwards
    Vec2 sizeDelta{100, 100};

    // Shorthands for the usual placements.
    void setAnchors(const Vec2& min, const Vec2& max) { anchorMin = min, anchorMax = max; }
    void stretchToParent() { anchorMin = {0, 0}, anchorMax = {1, 1}, sizeDelta = {0, 0}, anchoredPosition = {0, 0}; }
    // Fixed-size element whose pivot is at `position` from the anchor point `anchor`.
    void place(const Vec2& anchor, const Vec2& position, const Vec2& size, const Vec2& pivotPoint = {0.5f, 0.5f}) {
        anchorMin = anchorMax = anchor, anchoredPosition = position, sizeDelta = size, pivot = pivotPoint;
    }

    // This element's rectangle in canvas units, from the parent chain.
    ScreenRect rect() const;
    // The same in screen pixels.
    ScreenRect screenRect() const;
    // The rectangle, in canvas units, that an object's children lay out in.
    static ScreenRect layoutRectOf(const GameObject& object);
    // The rectangle inside a given parent rectangle (the layout rule itself).
    ScreenRect rectIn(const ScreenRect& parentRect) const;

    // The nearest ancestor's RectTransform (not this one), or null.
    RectTransform* parentRect() const;
};

} // namespace engine
