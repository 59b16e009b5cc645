/*
 * Turns a contact with anything not tagged "Enemy" into an explosion, a camera shake, the bomb's
 * removal and a random loss of base health.
 */
#include "game/enemies/PlaneBomb.h"

#include "game/enemies/CameraShake.h"
#include "game/play/LevelController.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"

void PlaneBomb::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->compareTag("Enemy")) return;
    if (!explosion.empty()) engine().instantiate(explosion, transform().position(), engine::identityRotation());
    if (CameraShake::ins) CameraShake::ins->shakeDuration = shakeSeconds;
    engine().destroy(gameObject());
    // The upper end is left out of the draw, so the + 1 lets maxBaseDamage itself come up.
    if (LevelController::current)
        LevelController::current->TakeDamage(engine().random().range(minBaseDamage, maxBaseDamage + 1));
}
