#pragma once
// An axis-aligned rectangle in UI space: canvas units, origin at the top left
// of the screen, x to the right, y downwards (the same orientation as the
// pointer's pixels).

#include "platform/core/Math.h"

namespace engine {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vec2 size() const { return {width, height}; }
    bool contains(const Vec2& p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

} // namespace engine
