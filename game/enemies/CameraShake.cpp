/*
 * Each update is a shaking frame, the single frame that ends a shake, or a frame at rest. After
 * onCreate, originalPos is read again only at rest, so a random offset never becomes the new rest
 * position.
 */
#include "game/enemies/CameraShake.h"

#include "platform/core/Engine.h"

void CameraShake::onCreate() {
    if (ins && ins != this) {
        engine().destroy(*this);
        return;
    }
    ins = this;
    if (!camTransform) camTransform = gameObject();
    originalPos = camTransform->transform().localPosition();
}

void CameraShake::onDestroy() {
    if (ins == this) ins = nullptr;
}

void CameraShake::onUpdate() {
    if (!camTransform) return;
    engine::Transform& shaken = camTransform->transform();
    if (shakeDuration > 0) {
        shaking_ = true;
        shaken.setLocalPosition(originalPos + engine().random().insideUnitSphere() * shakeAmount);
        // With deltaTime 0.02 and decreaseFactor 1, a request of 0.25 lasts 13 frames.
        shakeDuration -= time().deltaTime * decreaseFactor;
    } else if (shaking_) {
        shaking_ = false;
        shakeDuration = 0;
        shaken.setLocalPosition(originalPos);
    } else {
        // At rest the rest position follows whoever moves the transform.
        originalPos = shaken.localPosition();
    }
}
