#include "game/enemies/RotateCameraAround.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void RotateCameraAround::onStart() {
    if (!ObjectLookAt) ObjectLookAt = gameObject();
}

void RotateCameraAround::onUpdate() {
    if (!ObjectLookAt) return;
    const engine::Vec3 centre = ObjectLookAt->transform().position();
    // Looking at oneself has no direction; only the orbit applies then.
    if (&ObjectLookAt->transform() != &transform()) transform().lookAt(centre);
    transform().rotateAround(centre, engine::axis::up, speed * time().deltaTime);
}
