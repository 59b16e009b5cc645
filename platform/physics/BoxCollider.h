#pragma once
// A box, `size` across, centred on `center` in its object's space.
#include "platform/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vec3 size{1}; // full extents in the object's own space

    ColliderShape shape() const override;
};

} // namespace engine
