#pragma once
// Removes its object `selfdestruct_in` seconds of game time after it starts;
// 0 keeps the object.

#include "platform/core/Component.h"

class SelfDestruct : public engine::Component {
public:
    float selfdestruct_in = 4;

    void onStart() override;
};
