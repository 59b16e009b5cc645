#pragma once
// The game's effect templates, shared by every scene that shoots or blows
// things up: explosions (fireball, smoke, flash, sound, push and damage),
// rockets with smoke trails, guided and cluster rockets, tracers, impacts by
// surface, spent shells, wrecks; and the muzzle flash and muzzle smoke that
// weapon models carry.
//
// effectTemplates(engine) makes them once per engine and also registers each
// under its name (the comments below) for engine.instantiate(name, ...). It
// also sets which of the layers below meet in the engine's physics.

#include "platform/core/Template.h"
#include "platform/physics/LayerMask.h"

#include <memory>

namespace engine {
class Engine;
class GameObject;
class ParticleEmitter;
class Transform;
} // namespace engine

namespace content {

// Layers of the things that fly: they pass through the player, not the world.
inline constexpr int playerLayer = 12;
inline constexpr int projectileLayer = 13;
inline constexpr int shellLayer = 14;

struct EffectTemplates {
    std::shared_ptr<engine::Template> explosion;       // "Explosion": radius 5, damage 150
    std::shared_ptr<engine::Template> fireball;        // "Fireball": an explosion's look and sound, no push or damage
    std::shared_ptr<engine::Template> smallExplosion;  // "SmallExplosion": a cluster bomb's, radius 3, damage 60
    std::shared_ptr<engine::Template> rocket;          // "Rocket": plain, thrusting, explodes on contact
    std::shared_ptr<engine::Template> guidedRocket;    // "GuidedRocket": seeks "Enemy" targets
    std::shared_ptr<engine::Template> clusterRocket;   // "ClusterRocket": bursts into seven bombs
    std::shared_ptr<engine::Template> clusterBomb;     // "ClusterBomb"
    std::shared_ptr<engine::Template> grenade;         // "Grenade": thrown, bursts on its first contact
    std::shared_ptr<engine::Template> tracer;          // "Tracer": a two-point line, 0.06 s
    std::shared_ptr<engine::Template> impactDust;      // "ImpactDust": ground, concrete, anything untagged
    std::shared_ptr<engine::Template> impactSparks;    // "ImpactSparks": metal
    std::shared_ptr<engine::Template> impactSplinters; // "ImpactSplinters": wood
    std::shared_ptr<engine::Template> impactBlood;     // "ImpactBlood": flesh
    std::shared_ptr<engine::Template> impactSplash;    // "ImpactSplash": water
    std::shared_ptr<engine::Template> impactGlass;     // "ImpactGlass": glass
    std::shared_ptr<engine::Template> shell;           // "Shell": a brass case with a body, 2 s
    std::shared_ptr<engine::Template> wreck;           // "Wreck": charred remains, smoking
};

const EffectTemplates& effectTemplates(engine::Engine& engine);

// A flash at a weapon's muzzle, inactive until a shot shows it.
engine::GameObject& muzzleFlash(engine::Engine& engine, engine::Transform& parent, float size);
// Smoke puffed from a muzzle, one particle per shot.
engine::ParticleEmitter& muzzleSmoke(engine::Engine& engine, engine::Transform& parent);

} // namespace content
