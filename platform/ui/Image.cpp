#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

Color Image::spriteDrawColor() const { return sprite ? sprite->color * drawColor() : drawColor(); }

std::vector<Vec2> Image::fillShape() const {
    std::vector<Vec2> out;
    fillShape(out);
    return out;
}

namespace {

void box(std::vector<Vec2>& out, float x0, float y0, float x1, float y1) {
    out.insert(out.end(), {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The point where a ray from the centre at `degrees` clockwise from straight
// up meets the edge of the unit square.
Vec2 edgePoint(float degrees) {
    const float a = glm::radians(degrees);
    const Vec2 dir{std::sin(a), -std::cos(a)}; // y grows downwards
    const float reach = 0.5f / std::max(std::abs(dir.x), std::abs(dir.y));
    return Vec2{0.5f} + dir * reach;
}

} // namespace

void Image::fillShape(std::vector<Vec2>& out) const {
    out.clear();
    const float a = type == ImageType::Filled ? fillAmount_ : 1.0f;
    if (a <= 0) return;
    if (type == ImageType::Simple || a >= 1) {
        box(out, 0, 0, 1, 1);
        return;
    }
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == 1) box(out, 1 - a, 0, 1, 1);
        else box(out, 0, 0, a, 1);
        return;
    case FillMethod::Vertical:
        if (fillOrigin == 1) box(out, 0, 0, 1, a);
        else box(out, 0, 1 - a, 1, 1);
        return;
    case FillMethod::Radial360: {
        // A fan from the centre: the start edge, every corner the sweep
        // passes, the end edge. Corners sit at 45 degrees plus multiples of 90.
        const float start = 90.0f * static_cast<float>(std::clamp(fillOrigin, 0, 3));
        const float sweep = 360.0f * a * (fillClockwise ? 1.0f : -1.0f);
        out.push_back({0.5f, 0.5f});
        out.push_back(edgePoint(start));
        for (int k = 0; k < 4; ++k) {
            // Corner k relative to the start, walking in the fill direction.
            const float offset = 45.0f + 90.0f * static_cast<float>(k);
            if (offset >= std::abs(sweep)) break;
            out.push_back(edgePoint(start + (fillClockwise ? offset : -offset)));
        }
        out.push_back(edgePoint(start + sweep));
        return;
    }
    }
}

} // namespace engine
