#pragma once
// A moving body driven by the physics step. Its shape is made of the enabled
// non-trigger colliders on its object and on children without a body of
// their own. Forces added between steps are applied in the next step, then
// cleared; impulses and velocity changes act at once. Dynamic bodies write
// their pose to the transform after each step; a transform moved by code
// teleports the body (keeping its velocity). A kinematic body is moved by
// code only and pushes dynamic bodies out of its way.
//
// Drag is the game's usual damping: each step v *= 1 / (1 + dt * drag).
// Angular velocities are in degrees per second, like every angle here; so are
// torques in the Acceleration (deg/s^2) and VelocityChange (deg/s) modes,
// while Force and Impulse torques are physical (N m, N m s).

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsWorld.h"

#include <vector>

namespace engine {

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
    // The body's pose as physics sees it (the transform's, between steps).
    Vec3 position() const;
    Quat rotation() const;
    bool isSleeping() const;
    void wakeUp();

    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force); // in the object's own axes
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // A push away from `centre` lowered by `upwardsModifier` (so a positive
    // modifier throws bodies upwards), with a strength that falls linearly
    // from `strength` at the centre to zero at `radius`, measured to the
    // nearest point of the body's bounds. Bodies beyond the radius are
    // untouched; a radius of 0 means no fall-off.
    void addExplosionForce(float strength, const Vec3& centre, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsWorld::Impl;
    PhysicsWorld& world() const;
    void applyLinear(const Vec3& amount, ForceMode mode, const Vec3* atPosition);
    void applyAngular(const Vec3& amount, ForceMode mode);

    physics_detail::PhysicsBody* body_ = nullptr;
    bool registered_ = false;
    // Kept here so forces and velocities set before the body exists (in the
    // frame it was made) are not lost, and so forces wait for the step.
    Vec3 velocity_{0};
    Vec3 angularVelocity_{0};     // radians per second
    Vec3 force_{0};               // N, this step
    Vec3 torque_{0};              // N m, this step
    Vec3 angularAcceleration_{0}; // rad/s^2, this step
    struct PointForce {
        Vec3 force;
        Vec3 position;
    };
    std::vector<PointForce> pointForces_; // N at a world point, this step
    // What the Bullet body was last given, to notice changed fields.
    float builtMass_ = -1;
    bool builtKinematic_ = false;
};

} // namespace engine
