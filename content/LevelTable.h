#pragma once
// The game's levels: what each one asks of the player. They are data, in
// data/levels.json (see LevelsFile.h); the gameplay scene builds its level
// table from these rows and the level selection shows one icon per row.

#include "platform/core/Math.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace content {

enum class LevelWeapon { MiniGun, Rocket };

// Where the player stands and which way (degrees about the vertical) it faces.
struct Placement {
    engine::Vec3 position{0};
    float yaw = 0;
};

// Bombers flying one closed circuit of waypoints, spread evenly round it.
struct AircraftWave {
    std::vector<engine::Vec3> path;
    int count = 1;
    float speed = 12; // metres per second along the circuit
};

struct Tank {
    engine::Vec3 position{0};
    float heading = 0;
};

// A ground enemy on foot: it patrols until it sees the player, or comes
// straight for the player from the start when it `chases`.
struct Soldier {
    engine::Vec3 position{0};
    float heading = 0;
    bool chases = false;
};

enum class SpawnedEnemy { Tank, Barrel, Soldier };

// A spawn point that puts one target into the level when the level starts.
struct SpawnPoint {
    SpawnedEnemy enemy = SpawnedEnemy::Soldier;
    engine::Vec3 position{0};
    float heading = 0;
};

struct CameraKey {
    float time = 0;
    engine::Vec3 position{0};
    engine::Vec3 rotation{0}; // Euler angles, degrees
};

// A camera flight played before the level starts.
struct CutScene {
    float duration = 0;
    std::vector<CameraKey> keys;
};

struct LevelDesign {
    std::string description;
    LevelWeapon weapon = LevelWeapon::Rocket;
    int ammo = 0;                   // minigun reserve
    int clipSize = 0;               // minigun rounds loaded
    int rockets = 0;                // rocket launcher reserve
    float timeMin = 0, timeMax = 0; // the countdown is drawn from this range, seconds
    Placement start;
    std::vector<engine::Vec3> checkpoints; // met in this order
    std::optional<CutScene> cutScene;
    std::string instruction; // localisation term typed before play; empty for none

    std::vector<AircraftWave> aircraft;
    std::vector<Tank> tanks;
    // Fuel barrels close enough that one blast sets off the next.
    std::vector<std::vector<engine::Vec3>> explosiveChains;
    std::vector<Soldier> soldiers;
    std::vector<SpawnPoint> spawners;

    int aircraftCount() const;
    int soldierCount() const; // spawned ones included
    // Everything the player must destroy to win the level.
    int targets() const;
};

// The shipped levels (data/levels.json), read on first use by the levels
// file's reader (LevelsFile.cpp). A broken file throws LevelsFileError; the
// game reads it at start, before any save.
const std::vector<LevelDesign>& levelDesigns();
int levelCount();

// `brasmoor levels check [FILE]` (the shipped file without FILE): prints the
// number of levels, or the error and exits non-zero.
int runLevelsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace content
