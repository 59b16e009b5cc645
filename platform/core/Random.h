#pragma once
// The seedable random source, with the ranges the game draws from.
//
// The ranges are mapped from the generator's bits here rather than through the
// standard distributions: those are free to differ between standard libraries,
// and a replay recorded with one must play back with another.

#include "platform/core/Math.h"

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 5489u) : generator_(seed) {}
    void seed(std::uint64_t seed) { generator_.seed(seed); }

    // Both ends included.
    float range(float min, float max);
    // Top excluded; returns min when the range is empty.
    int range(int min, int max);
    // In [0, 1].
    float value();
    // A point inside the sphere of radius 1 (uniform in volume).
    Vec3 insideUnitSphere();
    // True with the given probability: never at 0, always at 1.
    bool chance(float probability);

private:
    // Uniform in [0, bound), bound > 0, without modulo bias.
    std::uint64_t below(std::uint64_t bound);

    // Its output is fixed by the standard, unlike the distributions'.
    std::mt19937_64 generator_;
};

} // namespace engine
