/*
 * Turns the death of the prop's EnemyStats into its destruction. The connection lasts while the
 * component is enabled; on death the wreck and explosion effect appear first, then nearby bodies
 * are pushed, the prop is removed and listeners of onDestroyed are called.
 */
#include "game/player/explosive.h"

#include "game/enemies/EnemyStats.h"
#include "game/player/explosionForce.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

void explosive::onEnable() {
    if (auto* stats = gameObject().getComponent<EnemyStats>()) died_ = stats->Died.connect([this] { OnDead(); });
}

void explosive::onDisable() { died_.disconnect(); }

void explosive::OnDead() {
    const engine::Vec3 at = transform().position();
    if (spawnobject) {
        auto& wreck = engine().instantiate(*spawnobject, at, transform().rotation());
        engine().destroy(wreck, wreckSeconds);
    }
    if (explosion) engine().instantiate(*explosion, at, engine::identityRotation());
    auto& physics = engine().system<engine::PhysicsWorld>();
    // Raw pointers will do here: the loop pushes bodies and sends no message that could remove a
    // collider.
    for (engine::Collider* c : physics.overlapSphere(at, radius))
        if (auto* body = c->attachedRigidbody())
            body->addExplosionForce(power, at, radius, explosionForce::upwardsModifier);
    engine().destroy(gameObject());
    onDestroyed.Invoke();
}
