/*
 * Instantiates the template from the pose the spawner has during onCreate.
 */
#include "game/enemies/EnemySpawn.h"

#include "platform/core/Engine.h"

void EnemySpawn::onCreate() {
    if (!prefabToSpawn.empty()) engine().instantiate(prefabToSpawn, transform().position(), transform().rotation());
}
