/*
 * Turns draws from one seeded generator into floats, ints and points in a sphere, so a result
 * depends on the calls made before it.
 */
#include "platform/core/Random.h"

#include <cmath>

namespace engine {

float Random::range(float min, float max) {
    if (max < min) std::swap(min, max);
    // Drawn on a closed grid so that max itself can come up.
    constexpr std::uint64_t steps = (1ull << 24);
    const auto k = std::uniform_int_distribution<std::uint64_t>{0, steps}(generator_);
    return min + (max - min) * (static_cast<float>(k) / static_cast<float>(steps));
}

int Random::range(int min, int max) {
    if (max <= min) return min;
    return std::uniform_int_distribution<int>{min, max - 1}(generator_);
}

float Random::value() { return range(0.0f, 1.0f); }

Vec3 Random::insideUnitSphere() {
    // Points of the cube that fall outside the sphere are thrown away; about 52% of tries pass, so
    // the number of draws varies.
    for (;;) {
        const Vec3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

} // namespace engine
