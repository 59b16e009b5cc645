#pragma once
// The base of every collider. A collider on an object with a Rigidbody moves
// with that body; without one it is static (it still follows its transform
// when code moves it). A trigger collider does not block anything: it reports
// what enters, stays in and leaves it.
//
// Shape and filter fields are plain members; a change is picked up before
// the next physics step.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/CollisionFilter.h"
#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

class Rigidbody;

namespace physics_detail {
struct PhysicsBody;
}

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0}; // in the object's own space
    // Which colliders this one can meet at all (CollisionFilter.h). The
    // colliders of one rigid body meet what any of them would.
    CollisionGroups collisionGroup = defaultCollisionGroup;
    CollisionGroups collisionMask = allCollisionGroups;

    // The body this collider belongs to: on this object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;
    PhysicsWorld& world() const;

    // The shape in the object's own space.
    virtual ColliderShape shape() const = 0;
    // Triangles approximating the shape in world space (navigation bakes them).
    void appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<unsigned>& indices) const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    friend class CharacterController;
    physics_detail::PhysicsBody* body_ = nullptr; // the Bullet object this collider is part of
    bool registered_ = false;                     // between onEnable and onDisable
};

} // namespace engine
