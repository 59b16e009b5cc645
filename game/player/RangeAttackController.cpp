/*
 * Each call spawns one instance with the spawn point's position and rotation, or nothing if either
 * reference is unset.
 */
#include "game/player/RangeAttackController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void RangeAttackController::RangeAttack() {
    if (!spawnPoint || !projectilePrefab) return;
    engine().instantiate(*projectilePrefab, spawnPoint->transform().position(), spawnPoint->transform().rotation());
}
