/*
 * Steers the enemy through its agent each frame: Chase or Patrol sets a destination, and
 * stillOnTheWay decides between running and standing. Both states share the tempAttackDelay
 * countdown, which starts at attackDelay and ends at -coolDownTail. setRun and setAttack keep the
 * wanted pose in run_ and attack_ as well as in the animator, so the speed logic also works
 * without one. PassTransform switches patrol to chase, and nothing here switches it back.
 */
#include "game/enemies/AIController.h"

#include "game/play/LevelController.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

void AIController::onStart() {
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim = gameObject().getComponent<engine::Animator>();
    setAttack(false);
    setRun(false);
    if (agent) agent->setDestination(destPos);
    speed = runSpeed;
    if (agent) agent->speed = runSpeed;
    tempAttackDelay = attackDelay;
    vect3DestinationPoint = GetRandomLocation();
}

void AIController::onUpdate() {
    // Everything below uses the agent without testing it again, so this check has to come first.
    if (!agent) return;
    const float dt = time().deltaTime;
    if (isEnemyDetected || foolHardy) Chase(dt);
    else Patrol(dt);
}

void AIController::Chase(float dt) {
    // With attackDelay 1 the timer runs from 1 down to -1, two seconds in all. It is counted
    // before the player is looked up, so a cool-down also runs out while there is no player. The
    // attack flag drops on the frame after it was raised.
    if (shouldAttackDelayed) {
        setAttack(false);
        tempAttackDelay -= dt;
        if (tempAttackDelay <= -coolDownTail) {
            shouldAttackDelayed = false;
            tempAttackDelay = attackDelay;
        }
    }
    // Nothing to chase outside a level.
    engine::GameObject* player = LevelController::current ? LevelController::current->playerObject() : nullptr;
    if (!player) return;
    destPos = player->transform().position();
    // Faces the player upright: a soldier does not lean back to look up a wall.
    const engine::Vec3 own = transform().position();
    const engine::Vec3 flat{destPos.x, own.y, destPos.z};
    // With the player straight above or below, the flattened direction has no length and gives
    // nothing to face, so the old heading stays.
    if (glm::length(flat - own) > 1e-4f) transform().lookAt(flat);
    agent->setDestination(destPos);

    if (stillOnTheWay()) {
        setAttack(false);
        setRun(true);
    } else if (!shouldAttackDelayed) {
        setRun(false);
        setAttack(true);
        shouldAttackDelayed = true;
        agent->speed = 0;
    }
    // The strike set the speed to 0; this gives it back once the player has moved out of reach.
    if (run_) agent->speed = speed;
}

void AIController::Patrol(float dt) {
    if (shouldWait) {
        setAttack(false);
        tempAttackDelay -= dt;
        if (tempAttackDelay <= -coolDownTail) {
            shouldWait = false;
            tempAttackDelay = attackDelay;
        }
    }
    agent->setDestination(vect3DestinationPoint);

    if (stillOnTheWay()) {
        setAttack(false);
        setRun(true);
        agent->speed = speed;
        if (!moving_) engine::Log::debug("Moving");
        moving_ = true;
    } else if (!shouldWait) {
        setRun(false);
        setAttack(false);
        shouldWait = true;
        agent->speed = 0;
        moving_ = false;
        redrawPending_ = true;
    }
    // The request stays open over several frames until a reachable point turns up, so an unlucky
    // frame costs at most maxPatrolDrawsPerFrame path searches. The agent gets the new point on
    // the next update.
    if (redrawPending_ && DrawPatrolPoint()) {
        redrawPending_ = false;
        const engine::Vec3& v = vect3DestinationPoint;
        engine::Log::debug("({:.1f}, {:.1f}, {:.1f})", v.x, v.y, v.z);
        engine::Log::debug("Waiting");
    }
    if (!run_ && !attack_) agent->speed = 0;
}

bool AIController::DrawPatrolPoint() {
    // IsDestinationReachable tests the member itself, so each draw overwrites it and the old point
    // must be put back if all fail.
    const engine::Vec3 kept = vect3DestinationPoint;
    for (int draw = 0; draw < maxPatrolDrawsPerFrame; ++draw) {
        vect3DestinationPoint = GetRandomLocation();
        if (IsDestinationReachable()) return true;
    }
    vect3DestinationPoint = kept;
    return false;
}

void AIController::PassTransform(engine::Transform& playerTransform) {
    engine::Log::debug(playerTransform.gameObject().name());
    // The sensor may pass a part of the player, so the name is checked at the root of the
    // hierarchy.
    if (playerTransform.root().gameObject().name() != "Player") return;
    destPos = playerTransform.position();
    isEnemyDetected = true;
}

void AIController::OnAttack() {
    if (attackPoint && !attackPrefab.empty())
        engine().instantiate(attackPrefab, attackPoint->transform().position(), attackPoint->transform().rotation());
    attackEvent.Invoke();
}

engine::Vec3 AIController::GetRandomLocation() {
    const engine::NavMeshTriangulation& mesh = engine().system<engine::NavMesh>().triangulation();
    // Fewer than one triangle past the first leaves no span to draw from.
    if (mesh.indices.size() <= 3) return transform().position();
    auto& random = engine().random();
    // The upper end is left out: with 6 indices t is 0 to 2, and t + 2 stays inside the list.
    const int t = random.range(0, static_cast<int>(mesh.indices.size()) - 3);
    auto vertex = [&](int at) {
        return mesh.vertices.at(static_cast<std::size_t>(mesh.indices[static_cast<std::size_t>(at)]));
    };
    // The first mix picks a point on the edge between two vertices, the second moves it towards
    // the third, so the result lies within those three corners.
    engine::Vec3 p = glm::mix(vertex(t), vertex(t + 1), random.value());
    p = glm::mix(p, vertex(t + 2), random.value());
    return p;
}

bool AIController::IsDestinationReachable() {
    const engine::NavMeshPath path = agent ? agent->calculatePath(vect3DestinationPoint) : engine::NavMeshPath{};
    // Only a partial path turns a point down; any other status passes.
    if (path.status == engine::NavMeshPathStatus::Partial) {
        engine::Log::debug("Not Reachable");
        return false;
    }
    engine::Log::debug("Reachable");
    return true;
}

engine::Vec3 AIController::GetRandomPoint(engine::Vec3 center, float range, engine::Vec3& result) {
    const auto& mesh = engine().system<engine::NavMesh>();
    for (int i = 0; i < randomPointTries; ++i) {
        if (auto hit = mesh.samplePosition(center + engine().random().insideUnitSphere() * range, randomPointSnap)) {
            result = *hit;
            return result;
        }
    }
    // When every try misses, the result is the origin, which a caller cannot tell from a real hit
    // there.
    result = engine::Vec3{0};
    return result;
}

// Needs a live agent. With a stopping distance of 2 the enemy has arrived at 2.01 or less.
bool AIController::stillOnTheWay() const { return agent->remainingDistance() > agent->stoppingDistance + arrivalSlack; }

void AIController::setRun(bool run) {
    run_ = run;
    if (anim) anim->SetBool("run", run);
}

void AIController::setAttack(bool attack) {
    attack_ = attack;
    if (anim) anim->SetBool("attack", attack);
}
