#pragma once
// The player's weapon switcher, as far as the level controller needs it: the
// controller writes the level's weapon number here before the player's first
// frame. Switching, ammunition bookkeeping and the wheel live in the weapon
// components.

#include "platform/core/Component.h"

class weaponselector : public engine::Component {
public:
    // Weapon number to start with: 0 the minigun, 1 the rocket launcher.
    int currentweapon = 0;
};
