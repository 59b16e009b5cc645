#pragma once
// The rocket launcher, as far as the level controller needs it: the
// controller loads the level's rocket count. Firing, guided rockets, reloads
// and the weapon's poses live in the weapon components.

#include "platform/core/Component.h"

class RPG : public engine::Component {
public:
    int ammo = 200; // reserve rockets
};
