/*
 * Resolves an element's rectangle by recursing up to the root canvas, or to the screen when there
 * is none, then applying each layout on the way back down. Nothing is cached, so every call
 * reflects the current anchors, scales and screen size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace engine {

ScreenRect RectTransform::rectIn(const ScreenRect& parent) const {
    const Vec2 parentMin = parent.min(), parentSize = parent.size();
    const Vec2 aMin = parentMin + anchorMin * parentSize;
    const Vec2 aMax = parentMin + anchorMax * parentSize;
    const Vec3& scale = transform().localScale();
    // The scale applies after sizeDelta and leaves the pivot point fixed. In a 1280x720 parent the
    // defaults put the pivot at (640, 360) and the corner at (590, 310); at scale 2 the corner is
    // (540, 260).
    const Vec2 size = (aMax - aMin + sizeDelta) * Vec2{scale.x, scale.y};
    const Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 min = pivotAt - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

RectTransform* RectTransform::parentRect() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (auto* r = t->gameObject().getComponent<RectTransform>()) return r;
    return nullptr;
}

// The same rule the UI system's draw walk applies top-down, here bottom-up.
ScreenRect RectTransform::layoutRectOf(const GameObject& object) {
    // Only a root canvas ends the recursion; a nested one is laid out like any other object.
    if (auto* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot()) return canvas->rect();
    const Transform* parent = object.transform().parent();
    ScreenRect outer;
    if (parent) {
        outer = layoutRectOf(parent->gameObject());
    } else {
        const Vec2 screen = object.engine().screenSize();
        outer = {0, 0, screen.x, screen.y};
    }
    if (auto* layout = object.getComponent<RectTransform>()) return layout->rectIn(outer);
    return outer;
}

ScreenRect RectTransform::rect() const { return layoutRectOf(gameObject()); }

ScreenRect RectTransform::screenRect() const {
    const ScreenRect r = rect();
    const auto* canvas = Canvas::rootOf(gameObject());
    // With no canvas the layout is already in pixels, so it needs no scaling.
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

} // namespace engine
