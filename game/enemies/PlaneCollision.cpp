/*
 * Ends a wreck's fall: touching an object tagged Ground leaves the explosion template at the
 * wreck's position, requests a camera shake and removes the whole object.
 */
#include "game/enemies/PlaneCollision.h"

#include "game/enemies/CameraShake.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collision.h"

void PlaneCollision::onCollisionEnter(const engine::Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->compareTag("Ground")) return;
    if (!explosion.empty()) engine().instantiate(explosion, transform().position(), engine::identityRotation());
    if (CameraShake::ins) CameraShake::ins->shakeDuration = shakeSeconds;
    engine().destroy(gameObject());
}
