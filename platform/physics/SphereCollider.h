#pragma once
// A sphere around `center`; the object's largest scale scales its radius.
#include "platform/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    ColliderShape shape() const override;
};

} // namespace engine
