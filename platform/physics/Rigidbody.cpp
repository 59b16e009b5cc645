/*
 * Turns calls on a component into motion of its Bullet body, or into values kept until that body
 * exists. Enabling and disabling only register with the world, which sets body_; the getters and
 * setters here therefore check body_ first and fall back to the stored fields or the transform.
 * The public force calls funnel into applyLinear and applyAngular, which either add to per-step
 * sums or change the Bullet body's velocity at once. Angles are degrees at the interface and
 * radians in the fields and in Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float degreesPerRadian = 57.29577951308232f;
}

PhysicsWorld& Rigidbody::world() const { return engine().system<PhysicsWorld>(); }

void Rigidbody::onEnable() { world().rigidbodyEnabled(*this); }
void Rigidbody::onDisable() { world().rigidbodyDisabled(*this); }

Vec3 Rigidbody::velocity() const {
    if (body_)
        if (auto* r = body_->rigid()) return fromBt(r->getLinearVelocity());
    return velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    // A kinematic body only has the value recorded in velocity_; Bullet is not told.
    if (body_)
        if (auto* r = body_->rigid(); r && !isKinematic) {
            r->setLinearVelocity(toBt(v));
            // Bullet does not move a sleeping body, so the new velocity would have no effect
            // without waking it.
            r->activate(true);
        }
}

Vec3 Rigidbody::angularVelocity() const {
    if (body_)
        if (auto* r = body_->rigid()) return fromBt(r->getAngularVelocity()) * degreesPerRadian;
    return angularVelocity_ * degreesPerRadian;
}

void Rigidbody::setAngularVelocity(const Vec3& degreesPerSecond) {
    angularVelocity_ = degreesPerSecond / degreesPerRadian;
    if (body_)
        if (auto* r = body_->rigid(); r && !isKinematic) {
            r->setAngularVelocity(toBt(angularVelocity_));
            r->activate(true);
        }
}

Vec3 Rigidbody::position() const {
    if (body_ && body_->object) {
        const btTransform& t = body_->object->getWorldTransform();
        // The body's origin sits at the owner's position plus the rotated offset, so that is taken
        // off again. With offset (0, 1, 0), a quarter turn about z and an origin of (5, 5, 5), the
        // rotated offset is (-1, 0, 0) and the result (6, 5, 5).
        return fromBt(t.getOrigin()) - fromBt(t.getRotation()) * body_->offset;
    }
    return transform().position();
}

Quat Rigidbody::rotation() const {
    if (body_ && body_->object) return glm::normalize(fromBt(body_->object->getWorldTransform().getRotation()));
    return transform().rotation();
}

bool Rigidbody::isSleeping() const {
    return body_ && body_->object && body_->object->getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::wakeUp() {
    if (body_ && body_->object) body_->object->activate(true);
}

void Rigidbody::applyLinear(const Vec3& amount, ForceMode mode, const Vec3* atPosition) {
    if (isKinematic) return;
    // The floor keeps impulse / m below finite when mass is zero.
    const float m = std::max(mass, 1e-4f);
    btRigidBody* r = body_ ? body_->rigid() : nullptr;
    switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
        // Both modes are summed in newtons: an acceleration of 3 on a mass of 2 is stored as 6.
        const Vec3 force = mode == ForceMode::Force ? amount : amount * m;
        if (atPosition) pointForces_.push_back({force, *atPosition});
        else force_ += force;
        break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
        const Vec3 impulse = mode == ForceMode::Impulse ? amount : amount * m;
        if (r) {
            // Bullet wants the arm from the centre of mass in world axes, not a world point.
            if (atPosition) r->applyImpulse(toBt(impulse), toBt(*atPosition) - r->getCenterOfMassPosition());
            else r->applyCentralImpulse(toBt(impulse));
            r->activate(true);
        } else {
            // No body yet (made this frame): the velocity waits for it; a
            // point impulse before the body exists carries no spin.
            velocity_ += impulse / m;
        }
        break;
    }
    }
}

void Rigidbody::applyAngular(const Vec3& amount, ForceMode mode) {
    if (isKinematic) return;
    btRigidBody* r = body_ ? body_->rigid() : nullptr;
    switch (mode) {
    case ForceMode::Force: torque_ += amount; break;
    // Kept apart from torque_ because it is independent of inertia.
    case ForceMode::Acceleration: angularAcceleration_ += amount / degreesPerRadian; break;
    case ForceMode::Impulse:
        if (r) {
            r->applyTorqueImpulse(toBt(amount));
            r->activate(true);
        } else {
            angularVelocity_ += amount / std::max(mass, 1e-4f); // a unit inertia until the shape is known
        }
        break;
    case ForceMode::VelocityChange:
        if (r) {
            // Added straight to the velocity, since a torque impulse would be scaled by the
            // inertia.
            r->setAngularVelocity(r->getAngularVelocity() + toBt(amount / degreesPerRadian));
            r->activate(true);
        } else {
            angularVelocity_ += amount / degreesPerRadian;
        }
        break;
    }
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) { applyLinear(force, mode, nullptr); }

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) { applyLinear(rotation() * force, mode, nullptr); }

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) { applyAngular(torque, mode); }

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) { applyAngular(rotation() * torque, mode); }

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    applyLinear(force, mode, &position);
}

void Rigidbody::addExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic) return;
    // Distance to the nearest point of the body's bounds: a big body at the
    // edge of a blast is still caught by its near side.
    Vec3 nearest = position();
    Vec3 bodyCentre = nearest;
    if (body_ && body_->object) {
        btVector3 lo, hi;
        body_->object->getCollisionShape()->getAabb(body_->object->getWorldTransform(), lo, hi);
        // A centre inside the bounds clamps to itself, giving distance 0 and full strength.
        nearest = glm::clamp(centre, fromBt(lo), fromBt(hi));
        bodyCentre = fromBt(body_->object->getWorldTransform().getOrigin());
    }
    const float distance = glm::length(nearest - centre);
    if (radius > 0 && distance > radius) return;
    // The return above keeps this from going negative. With radius 10 and the near side 4 away it
    // is 0.6, so a strength of 100 pushes with 60.
    const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
    // Lowering the centre tilts only the direction; the fall-off was measured from the real one.
    const Vec3 from = centre - Vec3{0, upwardsModifier, 0};
    Vec3 dir = bodyCentre - from;
    const float len = glm::length(dir);
    // Dividing by a length near zero would give no usable direction, so the push goes up.
    dir = len > 1e-5f ? dir / len : axis::up;
    applyLinear(dir * (strength * falloff), mode, nullptr);
}

} // namespace engine
