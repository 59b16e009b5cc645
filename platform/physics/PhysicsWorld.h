#pragma once
// The physics of the running scene, on Bullet: the bodies of the enabled
// colliders, rigid bodies and character controllers, stepped at the fixed
// rate, with contact and trigger callbacks delivered to the components of
// both objects, and the scene queries.
//
// Created on first use: engine.system<PhysicsWorld>(). Colliders register
// themselves; nothing Bullet-shaped leaves this layer.
//
// Per step: new and changed colliders are (re)built, transforms moved by code
// reach their bodies, forces are applied, Bullet steps once by exactly the
// fixed step, dynamic bodies write their pose back, then contacts become
// callbacks. Callbacks run after Bullet is done, so they may destroy objects,
// add or remove bodies or switch scenes; an object waiting for its removal
// gets no further callbacks.
//
// Which pairs meet: at least one side must move (a rigid body, kinematic or
// not, or a character controller); two triggers never meet; colliders of one
// rigid body never meet each other; their collision groups and masks must
// accept each other (CollisionFilter.h: such pairs are never made); the
// layer collision matrix must allow the two layers. Solid pairs need a
// dynamic (non-kinematic) body on one side to collide; collision callbacks
// fire once when a pair first touches, again only after the two have
// separated. Trigger callbacks: enter on the first step of an overlap, stay on every following step of it, exit on the first
// step without it. A collider that is disabled or destroyed while inside a
// trigger leaves without an exit callback.

#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Rigidbody;

enum class QueryTriggers {
    Ignore,  // rays and overlaps pass through trigger volumes (what weapons and explosions want)
    Collide, // trigger volumes are hit like solid colliders
};

class PhysicsWorld : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Physics;
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Engine& engine() const { return engine_; }

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The layer collision matrix: whether colliders on the two layers meet.
    // Every pair of layers meets until told otherwise.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;

    // The nearest hit within maxDistance on the layers of `mask`. A ray that
    // starts inside a collider does not hit that collider (a ray cast up from
    // the player's feet finds the ceiling, not the player).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = allLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider on the layers of `mask` that touches the sphere, each
    // once, in no particular order.
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, LayerMask mask = allLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    // Builds pending bodies and moves bodies to transforms moved by code. The
    // step does this itself; queries do it once per frame, so code that moves
    // an object and queries it again in the same frame calls this in between.
    void syncTransforms();

    std::size_t bodyCount() const;

    void onFixedStep(float dt) override;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void rigidbodyEnabled(Rigidbody& rb);
    void rigidbodyDisabled(Rigidbody& rb);
    void prepareForQuery();

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
