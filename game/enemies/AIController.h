#pragma once
// A ground enemy on the navigation mesh. On patrol it walks to random
// reachable points of the mesh; once it has seen the player (PassTransform,
// from a sensor) or from the start when `foolHardy`, it chases the player,
// faces them and attacks within the agent's stopping distance, then cools
// down for attackDelay + 1 seconds. The attack animation calls OnAttack at
// its hit moment. Health and death are the object's EnemyStats.
//
// The object carries a capsule collider, a kinematic rigid body, a
// navigation agent and an animator (bools "run" and "attack").

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <string>

namespace engine {
class Animator;
class GameObject;
class NavMeshAgent;
class Transform;
} // namespace engine

class AIController : public engine::Component {
public:
    // Patrol points drawn per frame at most; with none reachable the enemy
    // keeps its point and draws again on a later frame.
    static constexpr int maxPatrolDrawsPerFrame = 30;
    static constexpr int randomPointTries = 30;
    static constexpr float randomPointSnap = 1.0f;
    static constexpr float coolDownTail = 1.0f; // the cool-down runs to -1, not 0
    // The agent brakes to a halt a hair short of its stopping distance;
    // within this much more it has arrived.
    static constexpr float arrivalSlack = 0.01f;

    bool foolHardy = false;
    engine::Ref<engine::GameObject> attackPoint;
    std::string attackPrefab; // template name
    float attackDelay = 1;
    float runSpeed = 3.5f;
    bool shouldAttackDelayed = false;
    bool shouldWait = false;
    engine::CallbackList attackEvent;

    void PassTransform(engine::Transform& playerTransform);
    void OnAttack();
    engine::Vec3 GetRandomLocation();
    bool IsDestinationReachable();
    engine::Vec3 GetRandomPoint(engine::Vec3 center, float range, engine::Vec3& result);

    bool detected() const { return isEnemyDetected; }
    engine::Vec3 patrolPoint() const { return vect3DestinationPoint; }

    void onStart() override;
    void onUpdate() override;

private:
    void Chase(float dt);
    void Patrol(float dt);
    // Draws patrol points until one is reachable, at most a frame's worth;
    // false when none was and the old point stands.
    bool DrawPatrolPoint();
    bool stillOnTheWay() const;
    void setRun(bool run);
    void setAttack(bool attack);

    engine::Vec3 destPos{0};
    float tempAttackDelay = 0;
    // On this object, but each can be removed on its own.
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim; // or none
    engine::Vec3 vect3DestinationPoint{0};
    bool isEnemyDetected = false;
    float speed = 0;
    bool run_ = false;
    bool attack_ = false;
    bool moving_ = false; // for the log: "Moving" once as it sets off
    bool redrawPending_ = false;
};
