/*
 * Shoot spawns the chosen record's template once at each spawn point that is set; an index out of
 * range or a missing template does nothing.
 */
#include "game/player/ProjectileController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void ProjectileController::Shoot(int index) {
    if (index < 0 || index >= static_cast<int>(projectiles.size())) return;
    const Projectile& record = projectiles[static_cast<std::size_t>(index)];
    if (!record.prefab) return;
    for (const auto& point : record.spawnPoints)
        if (point) engine().instantiate(*record.prefab, point->transform().position(), point->transform().rotation());
}
