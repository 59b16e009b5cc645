#include "platform/ui/RectTransform.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"

namespace engine {

ScreenRect RectTransform::rectIn(const ScreenRect& parent) const {
    const Vec2 parentMin = parent.min(), parentSize = parent.size();
    const Vec2 aMin = parentMin + anchorMin * parentSize;
    const Vec2 aMax = parentMin + anchorMax * parentSize;
    const Vec3& scale = transform().localScale();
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

ScreenRect RectTransform::rect() const {
    // A canvas fills the screen whatever its own layout says.
    if (auto* canvas = gameObject().getComponent<Canvas>()) return canvas->rect();
    if (auto* parent = parentRect()) return rectIn(parent->rect());
    if (auto* canvas = gameObject().getComponentInParent<Canvas>()) return rectIn(canvas->rect());
    const Vec2 screen = engine().screenSize();
    return rectIn({0, 0, screen.x, screen.y});
}

ScreenRect RectTransform::screenRect() const {
    const ScreenRect r = rect();
    const auto* canvas = gameObject().getComponentInParent<Canvas>();
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

} // namespace engine
