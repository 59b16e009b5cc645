/*
 * Each update spawns before it moves, so a copy appears where the previous frame left the spawner.
 */
#include "game/enemies/Spawner.h"

#include "platform/core/Engine.h"

void Spawner::onStart() {
    if (spawnOnStart) Spawn();
}

void Spawner::Spawn() {
    if (!prefabToSpawn.empty()) engine().instantiate(prefabToSpawn, transform().position(), engine::identityRotation());
}

void Spawner::onUpdate() {
    const float dt = time().deltaTime;
    spawnTimer += dt;
    if (spawnTimer >= spawnFrequency) {
        spawnTimer = 0;
        Spawn();
    }
    // At 30 frames a second dt is 1/30, so frames is 2 and one update covers two reference steps.
    const float frames = dt * referenceFrameRate;
    transform().translate(engine::Vec3{0, 0, moveAmount * frames}, engine::Space::Self);
    transform().rotate(engine::Vec3{0, turnAmount * frames, 0}, engine::Space::Self);
}
