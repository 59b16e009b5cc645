#pragma once
// Spins its object about its own axes, in degrees per second of game time.
// Aircraft carry one switched off and switch it on as they become wrecks.

#include "platform/core/Component.h"

class RotateObjectC : public engine::Component {
public:
    float rotateX = 0;
    float rotateY = 5;
    float rotateZ = 0;

    void onUpdate() override;
};
