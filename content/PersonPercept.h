#pragma once
// Everything the person bot knows, frame by frame: what a player at the
// screen can see. Targets only while inside the view and not hidden behind
// something (where they look to be, never how they move), the HUD's
// readouts, the radar's blips and lead rings, and the player's own view and mouse. The
// brain gets nothing else: it has no engine and no scene to look into.

#include "platform/core/Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace content {

// What a target looks like: the HUD colours them apart, and so does the eye.
enum class SeenKind { Aircraft, Ground, Prop };

struct SeenTarget {
    std::uint64_t id = 0; // the same thing from frame to frame, as an eye keeps hold of what it watches
    SeenKind kind = SeenKind::Ground;
    engine::Vec3 position{0}; // the middle of what is drawn of it, where it looks to be
};

// A lead ring of the HUD: where the crosshair goes for a plain rocket fired
// now to meet the aircraft it leads, as directions from the eye.
struct LeadRingSeen {
    engine::Vec3 aim{0};
    engine::Vec3 aircraft{0};
};

// A blip on the HUD radar: which way round the player it lies.
struct RadarBlipSeen {
    float bearingDegrees = 0; // from the view's heading, + to the right
    float distance = 0;       // metres, as far as the map's scale tells
};

enum class HeldWeapon { None, Minigun, RocketLauncher };

struct PersonPercept {
    float seconds = 0;      // the game's clock
    float frameSeconds = 0; // since the last look
    // A level (or a drill) under way, at full speed, with no panel over it.
    bool playing = false;
    // A drill on the training range asks for a plain rocket or a guided one.
    enum class Drill { None, Rocket, Guided } drill = Drill::None;

    engine::Vec3 eye{0};
    engine::Vec3 forward{0, 0, 1}; // where the crosshair points
    // Degrees the view turns per unit of "Mouse X" / "Mouse Y", normally and
    // while aiming: the player's own settings, as their hand knows them.
    float yawPerUnit = 1, pitchPerUnit = 1;
    float yawPerUnitAiming = 1, pitchPerUnitAiming = 1;

    std::vector<SeenTarget> targets; // in view and in line of sight
    std::vector<RadarBlipSeen> radar;
    std::vector<LeadRingSeen> leadRings;

    // The HUD.
    HeldWeapon weapon = HeldWeapon::None; // the weapon in the player's hands
    std::optional<int> clip, reserve;     // the ammunition readout "clip / reserve"
    std::optional<int> guided;            // the count on the GUIDED button
    std::optional<int> targetsLeft;       // TARGETS
    float baseBar = 1;                    // the base bar's fill
};

} // namespace content
