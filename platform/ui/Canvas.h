#pragma once
// The root of a UI tree: everything below it is laid out in its rectangle
// and drawn over the 3D view. Disable the component to hide the whole tree
// (the HUD during cut scenes and pauses). Canvases draw in order of
// `sortingOrder`, then in the order they were enabled.
//
// Layout works in canvas units: with `scaleWithScreen` the canvas is
// `referenceResolution` tall/wide (blended by `matchWidthOrHeight`) whatever
// the window size, so the HUD keeps its proportions on every screen. With
// `keepReferenceInside` it matches whichever side keeps the whole reference
// rectangle inside the window (the height on a wider shape, the width on a
// narrower one), so nothing laid out for the reference is cut at an edge and
// the extra room goes to the margins.

#include "platform/core/Component.h"
#include "platform/ui/ScreenRect.h"

namespace engine {

class Canvas : public Component {
public:
    int sortingOrder = 0;
    bool scaleWithScreen = true;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0.5f;  // 0: match width, 1: match height
    bool keepReferenceInside = false; // in place of matchWidthOrHeight

    // Screen pixels per canvas unit at this screen size.
    float scaleFactor(const Vec2& screenSize) const;
    float scaleFactor() const;
    // The canvas's own rectangle in canvas units.
    ScreenRect rect(const Vec2& screenSize) const;
    ScreenRect rect() const;

    // The outermost canvas at or above `object` (enabled or not), or null.
    // A nested canvas lays out and scales as part of that root's tree.
    static Canvas* rootOf(const GameObject& object);
    bool isRoot() const { return rootOf(gameObject()) == this; }

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
