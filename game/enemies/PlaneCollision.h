#pragma once
// Blows an aircraft's wreck up when it hits the ground ("Ground" tag only);
// everything else it touches on the way down is ignored.

#include "platform/core/Component.h"

#include <string>

class PlaneCollision : public engine::Component {
public:
    static constexpr float shakeSeconds = 0.4f;

    std::string explosion; // template name

    void onCollisionEnter(const engine::Collision& collision) override;
};
