/*
 * Turns speed into a step per frame through deltaTime, so the pace ignores frame rate.
 */
#include "game/enemies/vTranslateObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void vTranslateObject::onUpdate() {
    transform().translate(engine::axis::forward * (speed * time().deltaTime), engine::Space::Self);
}
