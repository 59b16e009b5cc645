// Raycasts and overlap spheres against the bodies of the world.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <vector>

namespace engine {

using physics_detail::bodyOf;
using physics_detail::touchDistance;
using Body = physics_detail::PhysicsBody;

namespace {

// Rays longer than this lose precision in Bullet and reach nothing more in a level.
constexpr float longestRay = 1e5f;

// Bodies without colliders still have a small sphere in the world, so they are turned away here,
// as is a null body. Trigger bodies pass only when the caller asked to collide with them.
bool queryAccepts(const Body* body, QueryTriggers triggers) {
    return body && !body->colliders.empty() && (triggers == QueryTriggers::Collide || !body->isTrigger());
}

// Keeps the closest accepted hit of one ray. The layer is tested in addSingleResult and not in
// needsCollision, because the colliders of one body can sit on objects with different layers.
struct RayCallback : btCollisionWorld::RayResultCallback {
    LayerMask mask;
    QueryTriggers triggers;
    Collider* collider = nullptr;
    btVector3 normal;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryAccepts(bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // A ray leaving a shape it starts in does not hit that shape.
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        const Body* body = bodyOf(r.m_collisionObject);
        Collider* c = body->colliderAt(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the unchanged fraction leaves the ray at its present length, so a collider on
        // a masked layer does not hide one behind it.
        if (!c || !(layerBit(c->gameObject().layer()) & mask)) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* query = nullptr;
    LayerMask mask;
    QueryTriggers triggers;
    std::vector<Collider*> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return queryAccepts(bodyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)), triggers);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
        // contactTest can also report points where the shapes are still apart: a positive distance
        // is a gap, and one beyond touchDistance is no overlap.
        if (cp.getDistance() > touchDistance) return 0;
        // Bullet may hand over the pair in either order, so the probe is recognised by address and
        // the other side supplies the collider.
        const bool queryFirst = w0->getCollisionObject() == query;
        const btCollisionObjectWrapper* other = queryFirst ? w1 : w0;
        const int index = queryFirst ? index1 : index0;
        const Body* body = bodyOf(other->getCollisionObject());
        if (!body) return 0;
        Collider* c = body->colliderAt(other->m_index >= 0 ? other->m_index : index);
        if (!c || !(layerBit(c->gameObject().layer()) & mask)) return 0;
        // One collider can yield several contact points, so it is added at most once.
        if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        return 0;
    }
};

} // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                LayerMask mask, QueryTriggers triggers) {
    const float length = glm::length(direction);
    // Written as negated comparisons so that NaN fails too. A zero direction has no unit vector,
    // and an empty mask can match no collider.
    if (!(length > 1e-6f) || !(maxDistance > 0) || mask == 0) return std::nullopt;
    prepareForQuery();
    const Vec3 dir = direction / length;
    const float reach = std::min(maxDistance, longestRay);
    const btVector3 from = toBt(origin), to = toBt(origin + dir * reach);
    RayCallback cb;
    cb.mask = mask;
    cb.triggers = triggers;
    impl_->world->rayTest(from, to, cb);
    if (!cb.collider) return std::nullopt;
    RaycastHit hit;
    // The fraction is measured along the capped ray: with maxDistance 40 a fraction of 0.25 gives
    // 10, with an infinite maxDistance it gives 25000.
    hit.distance = float(cb.m_closestHitFraction) * reach;
    hit.point = origin + dir * hit.distance;
    // Normalizing a zero normal would give NaN, so such a hit faces back along the ray.
    hit.normal = glm::length(fromBt(cb.normal)) > 0 ? glm::normalize(fromBt(cb.normal)) : -dir;
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->attachedRigidbody();
    hit.gameObject = &cb.collider->gameObject();
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& centre, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
    if (!(radius > 0) || mask == 0) return {};
    prepareForQuery();
    btSphereShape sphere(radius);
    // The probe is tested against the world without joining it, so it and its sphere can live on
    // the stack for this one call.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(toBt(centre, identityRotation()));
    OverlapCallback cb;
    cb.query = &probe;
    cb.mask = mask;
    cb.triggers = triggers;
    impl_->world->contactTest(&probe, cb);
    return cb.found;
}

} // namespace engine
