#pragma once
// Snaps its object onto a marker (position and rotation) when asked.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class TransformGameObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> pos;

    void ChangePosition();
};
