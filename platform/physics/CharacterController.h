#pragma once
// A capsule moved by code rather than by forces: move() slides it along what
// it meets (walls, slopes steeper than slopeLimit), lifts it over steps up to
// stepOffset, and reports whether it stands on walkable ground afterwards.
// It is also a collider: triggers see it enter, rays and bodies hit it.
//
// The capsule is upright; `center` is in the object's space, `height` is end
// to end. The player's controller sets center.y = height / 2, so its object
// stands at the capsule's feet. The step offset applies only to a move that
// starts on the ground; a grounded move also follows the ground down by up to
// the step offset (down stairs and slopes). Solid colliders of any kind block
// it; dynamic bodies are not pushed by it but bounce off it.

#include "platform/physics/Collider.h"

namespace engine {

enum CollisionFlags : unsigned { CollidedNone = 0, CollidedSides = 1, CollidedAbove = 2, CollidedBelow = 4 };

class CharacterController : public Collider {
public:
    CharacterController() { center = Vec3{0, 1, 0}; }

    float height = 2;
    float radius = 0.5f;
    float stepOffset = 0.3f;
    float slopeLimit = 45;   // degrees
    float skinWidth = 0.02f; // gap kept to what it touches

    // Moves by `displacement` (world units) and returns what it touched.
    unsigned move(const Vec3& displacement);
    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    // How far the last move really went (after sliding), divided by the frame time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape shape() const override;

private:
    struct Sweep;
    Sweep sweep(const Vec3& from, const Vec3& to) const;
    void recoverFromPenetration(Vec3& centre) const;

    bool grounded_ = false;
    unsigned flags_ = CollidedNone;
    Vec3 velocity_{0};
};

} // namespace engine
