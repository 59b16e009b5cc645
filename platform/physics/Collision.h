#pragma once
// What a collision callback is told: the other side of the contact and where
// the two touch. Pointers are valid during the callback (and the rest of the
// frame); keep a Ref to hold on to anything longer.

#include "platform/core/Math.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vec3 point{0};
    Vec3 normal{0};       // points from the other collider towards this one
    float separation = 0; // negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    GameObject* gameObject = nullptr; // the other object
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if it has one
    Vec3 relativeVelocity{0};         // the other's velocity minus this one's, at first touch
    std::vector<ContactPoint> contacts;

    Transform* transform() const;
};

} // namespace engine
