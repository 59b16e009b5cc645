/*
 * Combines and blends colours channel by channel, alpha included. Each operation returns a new
 * value and none clamps, so results can leave [0, 1]: white() + white() has 2 in every channel.
 */
#pragma once
// An RGBA colour with float channels in [0, 1], shared by materials, UI
// graphics, particles and lines.

#include "platform/core/Math.h"

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    Vec4 toVec4() const { return {r, g, b, a}; }

    friend constexpr Color operator*(const Color& x, const Color& y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    // Alpha is scaled with the RGB: white() * 0.5f is half transparent as well as grey. Follow
    // with withAlpha(1) to dim a colour and keep it opaque.
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    // Exact comparison without a tolerance; FarModel::unchanged relies on it to notice a
    // recoloured part.
    friend constexpr bool operator==(const Color&, const Color&) = default;

    // t is not limited to [0, 1]: from 0.2 to 0.6, t = 0.25 gives 0.3 and t = 1.5 runs on to 0.8.
    static Color lerp(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }
};

} // namespace engine
