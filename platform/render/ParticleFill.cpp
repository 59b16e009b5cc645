/*
 * Estimates how much of a view particles cover and turns the excess into a share to draw and a
 * stronger opacity.
 */
#include "platform/render/ParticleFill.h"

#include <algorithm>
#include <cmath>

namespace engine::particle_fill {

float coveredPixels(float size, float depth, float pixelsAtUnitDistance, const Vec2& viewSize) {
    if (depth <= 0) return 0;
    const float across = size * pixelsAtUnitDistance / (2 * depth);
    return std::min(across, viewSize.x) * std::min(across, viewSize.y);
}

float share(double covered, double viewPixels) {
    const double budget = budgetScreens * viewPixels;
    if (covered <= budget) return 1.0f;
    return std::max(lowestShare, static_cast<float>(budget / covered));
}

float alpha(float opacity, float share) {
    if (share >= 1.0f) return opacity;
    // Solves 1 - (1 - a)^share = opacity for a: at opacity 0.5 and share 0.5 the result is 0.75,
    // what two overlapping layers of 0.5 give.
    return 1.0f - std::pow(1.0f - std::clamp(opacity, 0.0f, 1.0f), 1.0f / share);
}

float nextRank(float previous) {
    const float next = previous + 0.618034f;
    return next >= 1.0f ? next - 1.0f : next;
}

} // namespace engine::particle_fill
