#pragma once
// A bomb dropped by an aircraft. It passes other enemies; anything else it
// hits makes it explode: the camera shakes, the bomb goes, and the base loses
// 30 to 49 health wherever the bomb lands.

#include "platform/core/Component.h"

#include <string>

class PlaneBomb : public engine::Component {
public:
    static constexpr int minBaseDamage = 30;
    static constexpr int maxBaseDamage = 49; // included
    static constexpr float shakeSeconds = 0.25f;

    std::string explosion; // template name

    void onCollisionEnter(const engine::Collision& collision) override;
};
