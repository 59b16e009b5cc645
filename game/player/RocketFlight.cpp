#include "game/player/RocketFlight.h"

#include "game/player/rocket.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

RocketFlight::RocketFlight(const Numbers& numbers) : numbers_(numbers) {
    const float dt = numbers_.step;
    if (!(dt > 0) || !(numbers_.mass > 0) || !(numbers_.lifetime > 0)) return;
    // Each step the body's speed is damped, then the force rocket::onFixedUpdate
    // added is felt over the step, then it moves: as the physics world does it.
    const float speedGain = numbers_.thrust * rocket::tunedFrameRate * dt * dt / numbers_.mass;
    const float damping = 1.0f / (1.0f + dt * numbers_.drag);
    const auto steps = static_cast<std::size_t>(std::ceil(numbers_.lifetime / dt));
    distances_.reserve(steps + 1);
    float speed = 0, distance = 0;
    // A new body joins the physics on the step after it was made, and only
    // the step after that moves it.
    distances_.assign(launchSteps + 1, 0.0f);
    for (std::size_t i = 0; i < steps; ++i) {
        speed = speed * damping + speedGain;
        distance += speed * dt;
        distances_.push_back(distance);
    }
}

std::optional<RocketFlight> RocketFlight::of(engine::Engine& engine, const engine::Template& plain) {
    if (!plain.build) return std::nullopt;
    // Built on an object that never wakes: its parts register nowhere and
    // it is gone at the end of the frame.
    auto& probe = engine.createObject("RocketFlightProbe");
    probe.setActive(false);
    plain.build(probe);
    std::optional<RocketFlight> flight;
    const auto* thruster = probe.getComponent<rocket>();
    const auto* body = probe.getComponent<engine::Rigidbody>();
    if (thruster && body && !body->useGravity)
        flight = RocketFlight(
            Numbers{thruster->speed, body->mass, body->drag, thruster->waitTime, engine.time().fixedDeltaTime});
    engine.destroy(probe);
    return flight;
}

float RocketFlight::distanceAt(float seconds) const {
    if (distances_.empty() || !(seconds > 0)) return 0;
    const float at = seconds / numbers_.step;
    const auto below = static_cast<std::size_t>(at);
    if (below + 1 >= distances_.size()) return reach();
    const float share = at - static_cast<float>(below);
    return distances_[below] + (distances_[below + 1] - distances_[below]) * share;
}

float RocketFlight::topSpeed() const {
    if (numbers_.drag <= 0) return 0;
    const float dt = numbers_.step;
    return numbers_.thrust * rocket::tunedFrameRate * dt * (1 + dt * numbers_.drag) / (numbers_.mass * numbers_.drag);
}

std::optional<float> RocketFlight::interceptTime(const engine::Vec3& from, const engine::Vec3& target,
                                                 const engine::Vec3& velocity) const {
    // The rocket starts behind the target and, within its reach, the first
    // step at which it has flown as far as the target has got is the meeting.
    const auto gap = [&](std::size_t i) {
        const float t = static_cast<float>(i) * numbers_.step;
        return distances_[i] - glm::length(target + velocity * t - from);
    };
    float before = distances_.empty() ? 0 : gap(0);
    for (std::size_t i = 1; i < distances_.size(); ++i) {
        const float now = gap(i);
        if (now >= 0) {
            const float share = before < now ? -before / (now - before) : 1.0f;
            return (static_cast<float>(i - 1) + std::clamp(share, 0.0f, 1.0f)) * numbers_.step;
        }
        before = now;
    }
    return std::nullopt;
}
