#pragma once
// A camera placement for camera moves: the camera it stands for and its
// priority against other such placements (the higher one wins). The weapons
// carry one for their views; nothing blends between them yet.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {

class Camera;

class VirtualCamera : public Component {
public:
    Ref<Camera> camera;
    int priority = 10;
};

} // namespace engine
