#pragma once
// The first thing a ray met. Pointers are valid for the rest of the frame.

#include "platform/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's attached body, or null
    GameObject* gameObject = nullptr;

    Transform* transform() const;
};

} // namespace engine
