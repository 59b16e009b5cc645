#pragma once
// Orbits its object about the world vertical through a target, facing it,
// at `speed` degrees per second of game time.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class RotateCameraAround : public engine::Component {
public:
    engine::Ref<engine::GameObject> ObjectLookAt; // unset: its own object
    float speed = 10;

    void onStart() override;
    void onUpdate() override;
};
