#pragma once
// The game's levels: what each one asks of the player. The gameplay scene
// builds its level table from these rows; the level selection shows one icon
// per row.

#include <array>
#include <string>

namespace content {

enum class LevelWeapon { MiniGun, Rocket };

struct LevelDesign {
    const char* description;
    LevelWeapon weapon;
    int aircraft;      // bombers circling the base
    int groundTargets; // tanks and fuel barrels
    int soldiers;      // ground enemies on foot, patrolling and chasing
    int ammo;          // minigun reserve
    int clipSize;      // minigun rounds loaded
    int rockets;       // rocket launcher reserve
    bool cutScene;     // a fly-over of the base before play
    const char* instruction; // localisation term typed before play, or null

    // Everything the player must destroy to win the level.
    constexpr int targets() const { return aircraft + groundTargets + soldiers; }
};

inline constexpr std::array<LevelDesign, 10> levelDesigns{{
    {"First contact: two bombers over the depot", LevelWeapon::Rocket, 2, 0, 0, 0, 0, 6, false, "Instruction/Level1"},
    {"Armour at the gate", LevelWeapon::MiniGun, 0, 3, 2, 300, 60, 0, true, nullptr},
    {"Three in the sky", LevelWeapon::Rocket, 3, 0, 0, 0, 0, 8, false, "Instruction/Level3"},
    {"Fuel dump", LevelWeapon::MiniGun, 0, 5, 2, 360, 60, 0, false, nullptr},
    {"Mixed raid", LevelWeapon::Rocket, 2, 2, 1, 0, 0, 12, true, nullptr},
    {"Column of tanks", LevelWeapon::MiniGun, 0, 6, 3, 420, 80, 0, false, "Instruction/Level6"},
    {"Bomber stream", LevelWeapon::Rocket, 4, 0, 0, 0, 0, 10, false, nullptr},
    {"Hold the hangar", LevelWeapon::MiniGun, 1, 5, 4, 480, 80, 0, false, nullptr},
    {"Night raid", LevelWeapon::Rocket, 4, 2, 2, 0, 0, 16, true, nullptr},
    {"Last stand", LevelWeapon::Rocket, 5, 3, 3, 0, 0, 20, false, "Instruction/Level10"},
}};

inline constexpr int levelCount = static_cast<int>(levelDesigns.size());

} // namespace content
