#pragma once
// Shakes a transform (the camera's holder) about its rest position while
// `shakeDuration` runs down. Bombs and wrecks start a shake by writing
// CameraShake::ins->shakeDuration; a new request replaces the time left.
//
// One per gameplay scene: the first becomes `ins`, a second removes itself,
// and `ins` is cleared when its instance goes, so the next scene's shake
// takes over and nothing writes through a removed one.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class CameraShake : public engine::Component {
public:
    static inline CameraShake* ins = nullptr;

    engine::Ref<engine::GameObject> camTransform; // unset: its own object
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;

    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

private:
    engine::Vec3 originalPos{0};
    bool shaking_ = false;
};
