#pragma once
// A capsule along one of its object's axes: `height` end to end, caps included.
#include "platform/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;  // end to end, caps included
    int direction = 1; // axis in the object's space: 0 X, 1 Y, 2 Z

    ColliderShape shape() const override;
};

} // namespace engine
