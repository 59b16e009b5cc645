#pragma once
// A ladder's trigger volume. While the player (tagged "Player") stays in it,
// it tells the player's movement that it is on a ladder: the climbing
// direction from the bottom to the top, the point of the ladder line level
// with the player (the movement pulls towards it), and the way to face (the
// reverse of the ladder's own facing). Leaving the volume ends the climb.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Ladder : public engine::Component {
public:
    // The ladder's ends in its object's own space.
    engine::Vec3 bottom{0, 0, 0};
    engine::Vec3 top{0, 4, 0};

    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};
