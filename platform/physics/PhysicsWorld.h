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
// reach their bodies, forces are applied, Bullet steps once, dynamic bodies
// write their pose back, then contacts become callbacks. Callbacks run after
// Bullet is done, so they may destroy objects, add bodies or switch scenes.
//
// Collision callbacks need a moving (non-kinematic) body on one side; trigger
// callbacks need a body or a character controller on one side.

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
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // The layer collision matrix: whether colliders on the two layers meet.
    void ignoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool layersCollide(int layerA, int layerB) const;

    // The nearest hit within maxDistance on the layers of `mask`.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = std::numeric_limits<float>::infinity(),
                                      LayerMask mask = allLayers, QueryTriggers triggers = QueryTriggers::Ignore);
    // Every collider on the layers of `mask` that touches the sphere, each once.
    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, LayerMask mask = allLayers,
                                         QueryTriggers triggers = QueryTriggers::Ignore);

    // Builds pending bodies and moves bodies to transforms moved by code; the
    // step and the queries do this themselves.
    void syncTransforms();

    std::size_t bodyCount() const;

    void onFixedStep(float dt) override;

    struct Impl;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class CharacterController;

    void colliderEnabled(Collider& c);
    void colliderDisabled(Collider& c);
    void rigidbodyEnabled(Rigidbody& rb);
    void rigidbodyDisabled(Rigidbody& rb);
    void prepareForQuery();

    std::unique_ptr<Impl> impl_;
};

} // namespace engine
