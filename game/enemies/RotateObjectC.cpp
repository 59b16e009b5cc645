/*
 * Scales the three rates by deltaTime, so the spin is independent of frame rate.
 */
#include "game/enemies/RotateObjectC.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void RotateObjectC::onUpdate() {
    transform().rotate(engine::Vec3{rotateX, rotateY, rotateZ} * time().deltaTime, engine::Space::Self);
}
