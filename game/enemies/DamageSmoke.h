#pragma once
// A hurt target shows it: under `threshold` of its health the emitter (smoke,
// or fire) on it starts, and it keeps going on the wreck. It follows the
// EnemyStats of its own object.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class ParticleEmitter;
}

class DamageSmoke : public engine::Component {
public:
    engine::Ref<engine::ParticleEmitter> smoke;
    float threshold = 0.5f; // share of MaxHealth

    void onUpdate() override;
};
