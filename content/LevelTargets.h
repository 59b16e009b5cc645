#pragma once
// The level's targets made real: bombers on a circuit over the base that
// drop bombs and fall as wrecks, tanks and fuel barrels that burn or blow
// up, and soldiers that patrol the field and chase the player. Each carries
// an EnemyStats, so the level counts it when it dies.

#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <vector>

namespace engine {
class Engine;
class GameObject;
class Transform;
} // namespace engine

namespace content {

// Names of the templates the targets spawn.
inline constexpr const char* blastTemplate = "Fireball"; // from the effect templates
inline constexpr const char* bombTemplate = "AircraftBomb";
inline constexpr const char* soldierShotTemplate = "SoldierShot";

// What a soldier's shot costs the player.
inline constexpr float soldierShotDamage = 2;
// How far a soldier on patrol sees the player from.
inline constexpr float soldierSightRange = 24;
// How long a wreck lies before it is cleared away.
inline constexpr float wreckSeconds = 10;

void registerTargetTemplates(engine::Engine& engine);
// Bombs and wrecks shake this camera (its local position).
void addCameraShake(engine::Engine& engine, engine::GameObject& camera);

// A bomber flying round `circuit` (world points, closed), starting at its
// first point. Its bay may open once a lap, at the point nearest the base
// (the lowest z), after a bombing run announced a quarter of a lap before
// it, and is loaded again half a lap on. It flies `speed` metres a second.
engine::GameObject& bomberTarget(engine::Transform* parent, engine::Engine& engine,
                                 const std::vector<engine::Vec3>& circuit, float speed, engine::Color color);
engine::GameObject& tankTarget(engine::Transform* parent, engine::Engine& engine, const engine::Vec3& position,
                               float headingDegrees, engine::Color color);
// A fuel barrel: an explosive prop whose blast sets off what stands near it.
engine::GameObject& barrelTarget(engine::Transform* parent, engine::Engine& engine, const engine::Vec3& position);
engine::GameObject& soldierTarget(engine::Transform* parent, engine::Engine& engine, const engine::Vec3& position,
                                  float headingDegrees, bool foolHardy);

} // namespace content
