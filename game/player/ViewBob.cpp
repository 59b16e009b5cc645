#include "game/player/ViewBob.h"

#include <algorithm>
#include <cmath>
#include <numbers>

float ViewBob::update(float dt, bool grounded, float groundSpeed, float fallSpeed, bool tookOff) {
    if (!(dt > 0)) return offset();
    if (tookOff) springSpeed_ += takeOffLift;
    if (fallSpeed > 0) springSpeed_ -= std::min(maxDipSpeed, dipPerFallSpeed * fallSpeed);
    // A critically damped spring: back to rest without bouncing.
    const float k = springRate * springRate, c = 2 * springRate;
    springSpeed_ += (-k * spring_ - c * springSpeed_) * dt;
    spring_ += springSpeed_ * dt;

    const float height = grounded ? std::min(maxBob, bobPerSpeed * groundSpeed) : 0.0f;
    if (grounded && groundSpeed > 0.1f) {
        phase_ = std::fmod(phase_ + groundSpeed * dt / strideLength * std::numbers::pi_v<float>,
                           2 * std::numbers::pi_v<float>);
    }
    // Down at each footfall, up between; eased towards the new height so
    // stopping does not snap the view.
    const float target = -height * std::abs(std::sin(phase_));
    bob_ += (target - bob_) * std::min(1.0f, dt * 20);
    return offset();
}
