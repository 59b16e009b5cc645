#include "platform/core/Random.h"

#include <cmath>

namespace engine {

namespace {
// Floats are drawn on a grid this fine.
constexpr std::uint64_t floatSteps = 1ull << 24;
} // namespace

std::uint64_t Random::below(std::uint64_t bound) {
    // Draws under `threshold` would make the low residues more likely.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t bits = generator_();
        if (bits >= threshold) return bits % bound;
    }
}

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // A closed grid, so that max itself can come up.
    const auto k = below(floatSteps + 1);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(floatSteps));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    return static_cast<int>(min + static_cast<std::int64_t>(below(span)));
}

float Random::value() { return range(0.0f, 1.0f); }

bool Random::chance(float probability) {
    // A half-open grid, so that a probability of 1 always holds.
    return static_cast<float>(below(floatSteps)) / static_cast<float>(floatSteps) < probability;
}

Vec3 Random::insideUnitSphere() {
    // Points of the cube that fall outside the sphere are thrown away; about 52% of tries pass, so
    // the number of draws varies.
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

} // namespace engine
