#pragma once
// The player as every first-person scene builds it: under a root "Player",
// "playerController" (tag "Player") on a capsule character controller with the movement, look and
// weapon-switch components; the world camera "FPSCamera" (which also takes
// the recoil), the weapon camera drawing the held weapon over the world,
// both weapon models (minigun and rocket launcher) with their muzzle
// flashes, smoke, shells and sounds, and the grenade and melee arms.
//
// The rig is built inactive and activated at the end, so every component
// wakes up with its references set; pass `startActive = false` to keep it
// inactive (the level controller activates the player itself).

#include "platform/core/Math.h"
#include "platform/physics/CollisionFilter.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
class Transform;
} // namespace engine

class RPG;
class camerarotate;
class minigun;
class playercontroller;
class playerrotate;
class raycastfire;
class weaponselector;

namespace content {

// Held weapons are drawn by their own camera, over the world.
inline constexpr int weaponLayer = 8;
// The player's capsule is in this collision group besides the default one,
// so that volumes that look only for the player meet nothing else.
inline constexpr engine::CollisionGroups playerCollisionGroup = 1u << 1;

struct PlayerRigOptions {
    engine::Vec3 position{0};
    float yawDegrees = 0;
    // The HUD canvas for the crosshair and the weapon wheel; none without it.
    // The mouse look already on it leaves Escape to the open wheel.
    engine::GameObject* hud = nullptr;
    // 0 the minigun, 1 the rocket launcher.
    int weapon = 1;
    bool startActive = true;
};

struct PlayerRig {
    engine::GameObject* root = nullptr;
    engine::Camera* eye = nullptr;        // "FPSCamera", tagged "MainCamera"
    engine::Camera* weaponView = nullptr; // "WeaponCamera"
    playercontroller* movement = nullptr;
    playerrotate* turn = nullptr;
    camerarotate* look = nullptr;
    weaponselector* selector = nullptr;
    minigun* gun = nullptr;
    raycastfire* firer = nullptr;
    RPG* launcher = nullptr;
    engine::GameObject* crosshair = nullptr; // null without a HUD
};

PlayerRig buildPlayerRig(engine::Engine& engine, const PlayerRigOptions& options = {});

} // namespace content
