/*
 * Flies a projectile from launch to explosion, steering it on the way if it is a seeker. The start
 * gives one push and gathers the targets; each update then ages the projectile, sets its velocity
 * if it had no push, and turns it towards the chosen point. Running out of time and hitting
 * something both end in explode(), whose flag stops later updates and contacts from acting again.
 */
#include "game/player/Projectile.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

// Objects tagged after a refresh are noticed only at the next one, targetListUpdateRate seconds
// later at the earliest.
void Projectile::refreshTargets() {
    enemyList.clear();
    engine().forEachWithTag(seekTag, [this](engine::GameObject& o) { enemyList.emplace_back(o); });
}

void Projectile::onStart() {
    refreshTargets();
    targetListUpdateTimer = 0;
    if (auto* body = gameObject().getComponent<engine::Rigidbody>())
        body->addForce(transform().forward() * initialForce);
}

engine::Vec3 Projectile::aimPoint() const {
    const engine::Vec3 here = transform().position();
    const engine::Vec3 ahead = transform().forward();
    engine::Vec3 aim = ahead * aimDistance; // a point in the world, as the heading scaled
    float best = -1;
    for (const auto& target : enemyList) {
        // Targets already on their way out are no longer worth a turn.
        if (!target || target->destructionPending() || !target->activeInHierarchy()) continue;
        const engine::Vec3 to = target->transform().position() - here;
        if (glm::length(to) < 1e-5f) continue;
        // The score is the cosine of the angle off the heading, so distance plays no part: a far
        // target 10 degrees off (0.98) beats a near one 60 degrees off (0.5).
        const float score = glm::dot(glm::normalize(to), ahead);
        if (score > best) {
            best = score;
            aim = target->transform().position();
        }
    }
    return aim;
}

void Projectile::onUpdate() {
    if (exploded_) return;
    const float dt = time().deltaTime;
    lifeTimer += dt;
    if (lifeTimer >= lifetime) {
        explode(transform().position());
        return;
    }
    auto* body = gameObject().getComponent<engine::Rigidbody>();
    // Without a launch force the velocity is rewritten along the nose every frame, so turning the
    // projectile also bends its path.
    if (initialForce == 0 && body) body->setVelocity(transform().forward() * speed);
    if (projectileType != ProjectileType::Seeker) return;

    targetListUpdateTimer += dt;
    if (targetListUpdateTimer >= targetListUpdateRate) {
        refreshTargets();
        targetListUpdateTimer = 0;
    }
    const engine::Vec3 to = aimPoint() - transform().position();
    if (glm::length(to) < 1e-5f) return;
    const engine::Quat wanted = engine::lookRotation(glm::normalize(to));
    // Turns by a share of the remaining angle: at seekRate 1 and a frame of 0.02 s, a target 90
    // degrees off gives a turn of 1.8 degrees.
    transform().setRotation(glm::slerp(transform().rotation(), wanted, glm::clamp(dt * seekRate, 0.0f, 1.0f)));
}

void Projectile::onCollisionEnter(const engine::Collision& collision) {
    if (exploded_ || collision.contacts.empty()) return;
    explode(collision.contacts.front().point);
    // The message carries a change in health, hence the minus sign: damage of 100 is sent as -100.
    // Explosion damage sends nothing from here.
    if (damageType == DamageType::Direct && collision.gameObject)
        collision.gameObject->sendMessage("ChangeHealth", -damage, engine::MessageScope::Upwards,
                                          engine::Receiver::NotRequired);
}

void Projectile::explode(const engine::Vec3& at) {
    // Removal waits for the end of the frame: explode once whatever else it touches.
    exploded_ = true;
    if (explosion) engine().instantiate(*explosion, at, engine::identityRotation());
    // The loop includes its upper bound, so 6 releases seven bombs, 0 releases one and a negative
    // number none. They start at the projectile's own position, not at the contact point.
    if (projectileType == ProjectileType::ClusterBomb && clusterBomb && clusterBombNum >= 0)
        for (int i = 0; i <= clusterBombNum; ++i)
            engine().instantiate(*clusterBomb, transform().position(), transform().rotation());
    engine().destroy(gameObject());
}
