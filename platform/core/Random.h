#pragma once
// The seedable random source, with the ranges the game draws from.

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
    bool chance(float probability) { return value() < probability; }

private:
    std::mt19937_64 generator_;
};

} // namespace engine
