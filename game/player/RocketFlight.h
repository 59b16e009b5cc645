#pragma once
// How far a plain rocket has flown a given time after it leaves the tube,
// worked out step by step as the physics flies it: the rocket's thrust is
// added on every physics step, the body's drag damps its speed, and it is
// gone (unexploded) after its time limit. The numbers come from the rocket
// template itself, so the lead cue follows whatever rocket the launcher
// carries.

#include "platform/core/Math.h"

#include <optional>
#include <vector>

namespace engine {
class Engine;
struct Template;
} // namespace engine

class RocketFlight {
public:
    struct Numbers {
        float thrust = 0;   // the rocket component's `speed`
        float mass = 1;     // of its body
        float drag = 0;     // of its body
        float lifetime = 0; // the rocket's `waitTime`
        float step = 0.02f; // the physics step, seconds
    };

    static constexpr int launchSteps = 1; // physics steps a new rocket waits before it is pushed

    RocketFlight() = default;
    explicit RocketFlight(const Numbers& numbers);
    // The flight of the rocket `plain` builds; empty when it is no thrusting rocket.
    static std::optional<RocketFlight> of(engine::Engine& engine, const engine::Template& plain);

    const Numbers& numbers() const { return numbers_; }
    // Distance flown `seconds` after launch (0 before, the reach after the time limit).
    float distanceAt(float seconds) const;
    // How far it gets before its time limit ends the flight.
    float reach() const { return distances_.empty() ? 0 : distances_.back(); }
    float topSpeed() const;

    // When a rocket leaving `from` now meets a target now at `target` that
    // keeps its `velocity`: the seconds of flight, or nothing when the
    // target stays out of reach for the rocket's whole flight.
    std::optional<float> interceptTime(const engine::Vec3& from, const engine::Vec3& target,
                                       const engine::Vec3& velocity) const;

private:
    Numbers numbers_;
    std::vector<float> distances_; // after each physics step, the first at 0
};
