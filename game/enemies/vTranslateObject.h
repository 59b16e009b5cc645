#pragma once
// Moves its object along its own forward axis at `speed` units per second
// of game time.

#include "platform/core/Component.h"

class vTranslateObject : public engine::Component {
public:
    float speed = 0;

    void onUpdate() override;
};
