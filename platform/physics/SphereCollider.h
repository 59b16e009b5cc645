#pragma once
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

} // namespace engine
