#include "platform/physics/CharacterController.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>

namespace engine {

using physics_detail::bodyOf;

namespace {

constexpr int slideIterations = 4;
constexpr float tiny = 1e-6f;

// Collects the nearest solid hit of a capsule sweep. Surfaces the capsule
// moves away from (or slides along) do not stop it.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self, int layer,
                  const PhysicsWorld::Impl& impl)
        : ClosestConvexResultCallback(from, to),
          self_(self),
          layer_(layer),
          impl_(impl),
          dir_((to - from).normalized()) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_) return false;
        const auto* body = bodyOf(o);
        return body && !body->colliders.empty() && !body->isTrigger() && impl_.layersMeet(layer_, body->layer);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // A face the capsule only grazes (a wall beside a fall) is no obstacle.
        if (n.dot(dir_) > -0.02f) return m_closestHitFraction;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    const btCollisionObject* self_;
    int layer_;
    const PhysicsWorld::Impl& impl_;
    btVector3 dir_;
};

struct PenetrationCallback : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* probe, const btCollisionObject* self, int layer,
                        const PhysicsWorld::Impl& impl)
        : probe_(probe), self_(self), layer_(layer), impl_(impl) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_) return false;
        const auto* body = bodyOf(o);
        return body && !body->colliders.empty() && !body->isTrigger() && impl_.layersMeet(layer_, body->layer);
    }

    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() >= 0) return 0;
        // Bullet gives the normal on B, pointing at A: turn it to push the probe out.
        btVector3 n = cp.m_normalWorldOnB;
        if (w0->getCollisionObject() != probe_) n = -n;
        const btVector3 push = n * -cp.getDistance();
        if (push.length2() > deepest.length2()) deepest = push;
        return 0;
    }

    const btCollisionObject* probe_;
    const btCollisionObject* self_;
    int layer_;
    const PhysicsWorld::Impl& impl_;
    btVector3 deepest{0, 0, 0};
};

} // namespace

struct CharacterController::Sweep {
    Vec3 moved{0};
    bool hit = false;
    Vec3 normal{0};
};

ColliderShape CharacterController::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center;
    s.radius = radius;
    s.height = height;
    s.direction = 1;
    s.isTrigger = false;
    return s;
}

// The sweep looks a skin further than the move, so that a move shorter than
// the gap (a paused game's creeping frame) stops at the gap, not inside it.
CharacterController::Sweep CharacterController::sweep(const Vec3& from, const Vec3& to) const {
    Sweep result;
    const Vec3 delta = to - from;
    const float distance = glm::length(delta);
    if (distance < tiny) return result;
    auto& impl = world().impl();
    const float r = std::max(radius, 1e-3f);
    btCapsuleShape capsule(r, std::max(0.0f, height - 2 * r));
    const Vec3 dir = delta / distance;
    const float reach = distance + std::max(skinWidth, 0.0f);
    const btVector3 a = toBt(from), b = toBt(from + dir * reach);
    SweepCallback cb(a, b, body_ ? body_->object.get() : nullptr, gameObject().layer(), impl);
    impl.world->convexSweepTest(&capsule, btTransform(btQuaternion::getIdentity(), a),
                                btTransform(btQuaternion::getIdentity(), b), cb);
    if (!cb.hasHit()) {
        result.moved = delta;
        return result;
    }
    result.hit = true;
    result.normal = glm::normalize(fromBt(cb.m_hitNormalWorld));
    result.moved = dir * std::clamp(float(cb.m_closestHitFraction) * reach - skinWidth, 0.0f, distance);
    return result;
}

void CharacterController::recoverFromPenetration(Vec3& centre) const {
    auto& impl = world().impl();
    const float r = std::max(radius, 1e-3f);
    btCapsuleShape capsule(r, std::max(0.0f, height - 2 * r));
    for (int i = 0; i < 4; ++i) {
        btCollisionObject probe;
        probe.setCollisionShape(&capsule);
        probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBt(centre)));
        PenetrationCallback cb(&probe, body_ ? body_->object.get() : nullptr, gameObject().layer(), impl);
        impl.world->contactTest(&probe, cb);
        if (cb.deepest.length2() < 1e-8f) return;
        centre += fromBt(cb.deepest) * 1.01f;
    }
}

unsigned CharacterController::move(const Vec3& displacement) {
    PhysicsWorld& w = world();
    w.prepareForQuery();
    flags_ = CollidedNone;

    Transform& t = transform();
    const Vec3 feetBefore = t.position();
    const Quat rot = t.rotation();
    const Vec3 centreOffset = rot * center;
    Vec3 pos = feetBefore + centreOffset;
    recoverFromPenetration(pos);

    const float cosSlope = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 90.0f)));
    const Vec3 horizontal{displacement.x, 0, displacement.z};
    const bool walking = glm::length(horizontal) > tiny;
    const float up = std::max(displacement.y, 0.0f);
    const float down = std::max(-displacement.y, 0.0f);
    const bool wasGrounded = grounded_;
    const float step = (wasGrounded && walking) ? std::max(stepOffset, 0.0f) : 0.0f;

    // 1. Up: the rising part of the move plus the step offset.
    float raisedForStep = 0;
    if (up + step > 0) {
        const Sweep s = sweep(pos, pos + axis::up * (up + step));
        pos += s.moved;
        if (s.hit) flags_ |= CollidedAbove;
        raisedForStep = std::max(0.0f, s.moved.y - up);
    }

    // 2. Across: slide along what is in the way.
    Vec3 remaining = horizontal;
    for (int i = 0; i < slideIterations && glm::length(remaining) > tiny; ++i) {
        const Vec3 target = pos + remaining;
        const Sweep s = sweep(pos, target);
        pos += s.moved;
        if (!s.hit) break;
        remaining = target - pos;
        Vec3 n = s.normal;
        if (n.y < cosSlope) {
            flags_ |= CollidedSides;
            // A wall or a slope too steep to walk: slide along it, never up it.
            n.y = 0;
            if (glm::length(n) < tiny) break;
            n = glm::normalize(n);
        }
        remaining -= n * glm::dot(remaining, n);
        if (remaining.y > 0 && s.normal.y < cosSlope) remaining.y = 0;
    }

    // 3. Down: give back the step offset and fall; a grounded walk also
    // follows the ground down (stairs, slopes) as far as the step offset.
    const float snap = (wasGrounded && walking && displacement.y <= 0) ? std::max(stepOffset, 0.0f) : 0.0f;
    const float drop = raisedForStep + down;
    grounded_ = false;
    if (drop + snap > 0) {
        const Sweep s = sweep(pos, pos - axis::up * (drop + snap));
        if (s.hit) {
            const Vec3 target = pos - axis::up * drop;
            pos += s.moved;
            // Anything under the capsule holds it up (a ledge's edge too);
            // only walkable ground stops the slide.
            grounded_ = s.normal.y > 0.05f;
            if (grounded_) flags_ |= CollidedBelow;
            if (s.normal.y < cosSlope) {
                flags_ |= CollidedSides;
                Vec3 rest = target - pos;
                rest -= s.normal * glm::dot(rest, s.normal);
                if (rest.y < 0) pos += sweep(pos, pos + rest).moved;
            }
        } else {
            pos -= axis::up * drop;
        }
    }
    if (!grounded_ && displacement.y <= 0) {
        // Standing still on the floor is grounded too: look just below.
        const Sweep s = sweep(pos, pos - axis::up * (skinWidth * 3));
        if (s.hit && s.normal.y > 0.05f) {
            grounded_ = true;
            flags_ |= CollidedBelow;
        }
    }

    t.setPosition(pos - centreOffset);
    const float dt = time().deltaTime;
    velocity_ = dt > 0 ? (t.position() - feetBefore) / dt : Vec3{0};
    if (body_ && body_->object) {
        body_->object->setWorldTransform(toBt(pos, rot));
        body_->lastPosition = t.position();
        body_->lastRotation = t.rotation();
        w.impl().world->updateSingleAabb(body_->object.get());
    }
    return flags_;
}

} // namespace engine
