/*
 * A one-time blast, complete within onCreate: it plays a random sound if there is an audio source,
 * then pushes and damages what its sphere overlaps.
 */
#include "game/player/explosionForce.h"

#include "game/player/PlayerMath.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

void explosionForce::onCreate() {
    transform().setEulerAngles(myrotation);
    myaudio = gameObject().getComponent<engine::AudioSource>();
    // The delay keeps the object, and the audio source on it, alive for the sound after the blast
    // itself is done.
    engine().destroy(gameObject(), waitTime);

    if (myaudio)
        if (auto clip = player_math::pickNoRepeat(explodeSounds, engine().random())) {
            myaudio->setClip(clip);
            myaudio->setPitch(0.9f + 0.1f * engine().random().value());
            myaudio->play();
        }

    const engine::Vec3 centre = transform().position();
    auto& physics = engine().system<engine::PhysicsWorld>();
    // Brings the physics up to date with moved transforms, so the overlap query tests current
    // positions.
    physics.syncTransforms();
    // Refs, not pointers: a "Damage" may remove objects and their colliders.
    std::vector<engine::Ref<engine::Collider>> hit;
    for (engine::Collider* c : physics.overlapSphere(centre, radius)) hit.emplace_back(*c);
    for (const auto& collider : hit) {
        if (!collider) continue;
        // The push comes before the damage, which may remove the body. Damage is the same anywhere
        // in the radius and travels upwards, so a hit on a child collider reaches its parents.
        if (auto* body = collider->attachedRigidbody()) body->addExplosionForce(power, centre, radius, upwardsModifier);
        collider->gameObject().sendMessage("Damage", damage, engine::MessageScope::Upwards,
                                           engine::Receiver::NotRequired);
    }
}
