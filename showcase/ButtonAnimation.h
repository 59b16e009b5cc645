#pragma once
// The press pulse of a showcase arrow: on the named message "Go" the arrow
// drops to `factor` of its size, then grows by `speed` per physics step until
// it has reached its size again, which it then takes back exactly.

#include "platform/core/Component.h"

class ButtonAnimation : public engine::Component {
public:
    float factor = 0.5f;
    float speed = 1.15f;

    void Go();

    void onCreate() override;
    void onFixedUpdate() override;

    bool pulsing() const { return GO; }

private:
    float initial_size_x = 1;
    float initial_size_y = 1;
    bool GO = false;
};
