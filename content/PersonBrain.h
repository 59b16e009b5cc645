#pragma once
// The person bot's head and hands: from what a player sees (PersonPercept)
// to what a player's hands do (PersonIntent), within a person's limits
// (PersonLimits.h). It notices a target a reaction time after it shows,
// swings the view at a hand's speed, aims with a wandering error, leads an
// aircraft by the HUD's lead ring (or, with none, from the motion it has
// watched), and presses for whole frames.
// It is given no engine: what it does follows from what it is shown.

#include "content/PersonPercept.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <unordered_map>

namespace content {

struct PersonIntent {
    float mouseX = 0, mouseY = 0; // "Mouse X", "Mouse Y" for the next frame
    float walk = 0;               // "Vertical"
    bool fire = false;            // "Fire1"
    bool aim = false;             // "Aim"
    bool guided = false;          // "Shoot"
    bool reload = false;          // "Reload"
};

class PersonBrain {
public:
    explicit PersonBrain(std::uint64_t seed);

    PersonIntent think(const PersonPercept& seen);
    // A level started again: what was watched belongs to the last attempt.
    void newAttempt();

    // The target being engaged, if any, and the aim error the hand has now.
    std::optional<std::uint64_t> engaged() const { return engaged_; }
    engine::Vec2 aimError() const { return aimError_; }

private:
    struct Track {
        SeenKind kind = SeenKind::Ground;
        float firstSeen = 0, lastSeen = 0;
        std::deque<std::pair<float, engine::Vec3>> samples; // the last half second of where it looked to be
    };
    // A button under a finger that stays down, and up, for whole frames.
    class Finger {
    public:
        bool press(bool wanted);

    private:
        bool down_ = false;
        int frames_ = 1 << 20;
    };

    void watch(const PersonPercept& seen);
    const SeenTarget* choose(const PersonPercept& seen);
    void wanderAim(float dt);
    // Turns the hand towards (yaw, pitch), with `drift` degrees per second
    // of the point's own motion fed forward; returns the mouse units.
    engine::Vec2 swing(const PersonPercept& seen, float yaw, float pitch, engine::Vec2 drift, bool aiming);
    double normal();

    std::mt19937_64 random_;
    std::unordered_map<std::uint64_t, Track> tracks_;
    std::optional<std::uint64_t> engaged_;
    std::optional<float> choosingSince_; // a choice of the next target under way since then
    bool choosing_ = false;              // ... and not made yet this frame
    engine::Vec2 aimError_{0};           // degrees, yaw and pitch
    engine::Vec2 turnRate_{0};           // degrees per second the hand moves the view
    float holdFireUntil_ = 0;            // a rocket is on its way: see where it lands first
    std::optional<int> lastAmmo_;
    bool askedShop_ = false; // the GUIDED button pressed at 0 once this attempt
    Finger fire_, aim_, guided_, reload_;
};

} // namespace content
