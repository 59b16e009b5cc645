/*
 * Compares health with a share of its maximum every frame and switches the emitter only on a
 * change; at 50 of 100 with the default threshold it stays off.
 */
#include "game/enemies/DamageSmoke.h"

#include "game/enemies/EnemyStats.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleEmitter.h"

void DamageSmoke::onUpdate() {
    const auto* stats = gameObject().getComponent<EnemyStats>();
    if (!smoke || !stats) return;
    const bool hurt = stats->Health < stats->MaxHealth * threshold;
    if (hurt && !smoke->isPlaying()) smoke->play();
    else if (!hurt && smoke->isPlaying()) smoke->stop();
}
