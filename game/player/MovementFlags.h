#pragma once
// The movement controller's flags that the weapons and the weapon switcher
// beside it read and write: whether the move follows input, whether the
// player is on a ladder, may climb, or runs. They hold a Ref to this part
// alone, so they depend on it and not on playercontroller, which in turn
// puts the weapons away on a ladder and asks whether the one in hand reloads.

#include "platform/core/Component.h"

class MovementFlags : public engine::Component {
public:
    bool respondstoInput = true; // when false the horizontal move is zeroed every frame
    bool climbladder = false;    // set by a ladder volume while the player is inside it
    bool canclimb = true;        // false while crouched or while a weapon reloads
    bool running = false;
};
