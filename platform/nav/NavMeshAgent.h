#pragma once
// Walks its object over the navigation mesh to a destination, turning it to
// face its way. The object's position is the agent's feet on the mesh.
//
// Setting a destination plans at once, so remainingDistance is right in the
// same frame. Setting the same destination again, or one that moved a little
// (a chased player), adjusts the current path instead of planning a new one.
// The agent stops within stoppingDistance of the end; with autoBraking it
// slows down on the way in rather than overshooting.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/nav/NavMeshPath.h"

#include <memory>

namespace engine {

class NavMesh;

class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;          // m/s
    float acceleration = 8.0f;   // m/s^2, to speed up and to brake
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0;  // m
    bool autoBraking = true;
    bool updateRotation = true;
    bool isStopped = false; // keeps the path but does not walk it

    // False when there is no mesh or the agent is not on it.
    bool setDestination(const Vec3& target);
    Vec3 destination() const { return destination_; }
    void resetPath();
    // Moves the agent to the mesh point nearest `position`, dropping its path.
    bool warp(const Vec3& position);

    bool hasPath() const;
    NavMeshPathStatus pathStatus() const { return status_; }
    // Along the path from where the agent stands to its end; 0 without a path.
    float remainingDistance() const { return remaining_; }
    Vec3 velocity() const { return velocity_; }
    // A path from the agent's position, without changing its own.
    NavMeshPath calculatePath(const Vec3& target) const;

    // How many paths this agent planned from scratch (the rest were adjusted).
    int pathsPlanned() const { return plans_; }

    void onEnable() override;
    void onDisable() override;

    struct Impl;

private:
    friend class NavMesh;
    NavMesh& mesh() const;
    bool plan(const Vec3& target);
    void tick(float dt);
    void updateRemaining();

    std::unique_ptr<Impl> impl_;
    Vec3 destination_{0};
    NavMeshPathStatus status_ = NavMeshPathStatus::Invalid;
    float remaining_ = 0;
    Vec3 velocity_{0};
    int plans_ = 0;
    unsigned meshVersion_ = 0;
};

} // namespace engine
