#pragma once
// How long a plain rocket takes to cover a distance, as a player learns it
// by firing: the effect templates' rocket gathers speed towards its top
// speed (its thrust against its drag), x(t) = top (t - (1 - e^-kt) / k).

#include <cmath>

namespace content {

inline constexpr float rocketTopSpeed = 60; // metres per second
inline constexpr float rocketSpeedUp = 2;   // per second

inline float rocketFlightTime(float distance) {
    float t = distance / rocketTopSpeed + 0.5f;
    for (int i = 0; i < 6; ++i) t = distance / rocketTopSpeed + (1 - std::exp(-rocketSpeedUp * t)) / rocketSpeedUp;
    return t;
}

} // namespace content
