/*
 * Works out a canvas's scale and its rectangle in canvas units from the window size, and keeps the
 * canvas registered with the UI system while it is enabled.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Canvas::scaleFactor(const Vec2& screen) const {
    // A side of zero or less would end in a division by zero or a logarithm with no finite value.
    if (!scaleWithScreen || referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1;
    if (keepReferenceInside) return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    // Blended in log space, so doubling either side doubles the scale.
    const float w = std::log2(screen.x / referenceResolution.x);
    const float h = std::log2(screen.y / referenceResolution.y);
    // A 2560x720 window on a 1280x720 reference gives w = 1, h = 0, so an even match scales by
    // about 1.41.
    return std::exp2(w + (h - w) * matchWidthOrHeight);
}

float Canvas::scaleFactor() const { return scaleFactor(engine().screenSize()); }

ScreenRect Canvas::rect(const Vec2& screen) const {
    const float s = scaleFactor(screen);
    return {0, 0, screen.x / s, screen.y / s};
}

ScreenRect Canvas::rect() const { return rect(engine().screenSize()); }

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // No early exit: the last canvas met on the way up is the outermost.
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (auto* c = t->gameObject().getComponent<Canvas>()) root = c;
    return root;
}

void Canvas::onEnable() { engine().system<UiSystem>().add(*this); }

void Canvas::onDisable() {
    if (auto* ui = engine().findSystem<UiSystem>()) ui->remove(*this);
}

} // namespace engine
