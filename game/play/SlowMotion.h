#pragma once
// Slows the whole game down while the player holds Q (raw keyboard, not the
// virtual input layer), with the physics step slowed in proportion.
//
// It acts only on the frames where Q goes down or comes up, and only from
// normal speed to slow or back. Any other time scale belongs to whoever set
// it, so a pause, the rockets shop or an instruction keeps its own time scale
// whatever Q does meanwhile.

#include "platform/core/Component.h"

class SlowMotion : public engine::Component {
public:
    static constexpr float slowTimeScale = 0.25f;
    static constexpr float normalTimeScale = 1;
    static constexpr float fixedStepAtNormalSpeed = 0.02f; // seconds

    bool enableSloMo = true;

    void onUpdate() override;
};
