#pragma once
// A moving body driven by the physics step. Its shape is made of the
// non-trigger colliders on the same object. Forces added between steps are
// applied in the next step, then cleared. Dynamic bodies write their pose to
// the transform after each step; a transform moved by code teleports the body.
//
// Drag is the game's usual damping: each step v *= 1 / (1 + dt * drag).
// Angular velocities are in degrees per second, like every angle here.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class PhysicsWorld;

namespace physics_detail {
struct PhysicsBody;
}

enum class ForceMode {
    Force,          // mass-dependent, over one step (N)
    Acceleration,   // mass-independent, over one step (m/s^2)
    Impulse,        // mass-dependent, at once (N s)
    VelocityChange, // mass-independent, at once (m/s)
};

class Rigidbody : public Component {
public:
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;
    bool continuousCollision = false; // for fast, small bodies (rockets)

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const; // degrees per second, world axes
    void setAngularVelocity(const Vec3& degreesPerSecond);
    Vec3 position() const;
    Quat rotation() const;
    bool isSleeping() const;
    void wakeUp();

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // A push away from `centre`, lowered by `upwardsModifier` for the direction,
    // with a strength that falls linearly from `strength` at the centre to zero
    // at `radius` (measured to the nearest point of the body's bounds). Bodies
    // beyond the radius are untouched; a radius of 0 means no fall-off.
    void addExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld& world() const;
    Vec3 worldCentreOfMass() const;

    physics_detail::PhysicsBody* body_ = nullptr;
    bool registered_ = false;
    // Kept here so forces and velocities set before the body exists (in the
    // same frame it was made) are not lost.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0}; // radians per second
    Vec3 force_{0};           // N, this step
    Vec3 impulse_{0};         // N s
    Vec3 torque_{0};          // N m, this step
    Vec3 torqueImpulse_{0};   // N m s
    Vec3 angularAcceleration_{0}; // rad/s^2, this step
    Vec3 angularVelocityChange_{0}; // rad/s
};

} // namespace engine
