/*
 * Keeps an aircraft's bombing state and turns the aircraft into a wreck when the EnemyStats on its
 * object raises Died. Two flags limit it to one bomb and one bombing-run event until Reset clears
 * both. The subscription to Died lasts from onEnable to onDisable, unless OnDead ends it first.
 */
#include "game/enemies/PlaneCntrl.h"

#include "game/enemies/EnemyStats.h"
#include "game/enemies/RotateObjectC.h"
#include "platform/core/Engine.h"
#include "platform/anim/WaypointFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

void PlaneCntrl::onEnable() {
    if (auto* stats = gameObject().getComponent<EnemyStats>()) died_ = stats->Died.connect([this] { OnDead(); });
}

void PlaneCntrl::onDisable() { died_.disconnect(); }

void PlaneCntrl::onStart() {
    if (!meshRend) meshRend = gameObject().getComponentInChildren<engine::MeshRenderer>(true);
}

void PlaneCntrl::DeployMissile() {
    // A draw of 0.4 drops nothing but leaves isDeployed false, so a later call may still release
    // the bomb before Reset.
    if (!(engine().random().value() > 0.5f) || isDeployed) return;
    if (!missilePos || missilePrefab.empty()) return;
    const engine::Transform& at = missilePos->transform();
    engine().instantiate(missilePrefab, at.position(), at.rotation());
    isDeployed = true;
}

void PlaneCntrl::Reset() {
    isDeployed = false;
    bombingRun_ = false;
}

void PlaneCntrl::BeginBombingRun() {
    if (isDeployed || bombingRun_) return;
    bombingRun_ = true;
    bombingRunBegun.invoke(*this);
}

void PlaneCntrl::OnDead() {
    const engine::Vec3 centre = transform().position();
    if (!explosion.empty()) engine().instantiate(explosion, centre, engine::identityRotation());

    for (engine::Collider* hit : engine().system<engine::PhysicsWorld>().overlapSphere(centre, radius))
        if (engine::Rigidbody* body = hit->attachedRigidbody())
            body->addExplosionForce(power, centre, radius, blastUpwardsModifier, engine::ForceMode::Force);

    // The path has to let go before the body is handed to gravity and the throw, or it would go on
    // steering the wreck.
    if (auto* path = gameObject().getComponent<engine::WaypointFollower>()) {
        path->stop();
        engine().destroy(*path);
    }
    if (meshRend && destroyedMat) meshRend->setMaterial(destroyedMat);
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) {
        // A path flies its aircraft as a kinematic body; the wreck falls.
        body->isKinematic = false;
        body->useGravity = true;
        body->setVelocity(transform().forward() * wreckThrowSpeed);
    }
    if (auto* spin = gameObject().getComponent<RotateObjectC>()) spin->setEnabled(true);

    // Disconnected at once, so another Died cannot make a second wreck. onDestroyed comes last,
    // when its listeners find the wreck fully set up.
    died_.disconnect();
    engine().destroy(*this);
    onDestroyed.Invoke();
}
