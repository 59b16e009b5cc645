#pragma once
// A projectile with three flight modes: Standard, Seeker (steers towards
// the object tagged `seekTag` most nearly straight ahead, chosen afresh every
// frame) and ClusterBomb (releases clusterBombNum + 1 bombs where it
// explodes). It explodes on its first contact or when its lifetime ends.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

enum class ProjectileType { Standard = 0, Seeker = 1, ClusterBomb = 2 };
enum class DamageType { Direct = 0, Explosion = 1 };

class Projectile : public engine::Component {
public:
    ProjectileType projectileType = ProjectileType::Standard;
    DamageType damageType = DamageType::Direct;
    float damage = 100;
    float speed = 10;
    float initialForce = 1000;
    float lifetime = 30;
    float seekRate = 1;
    std::string seekTag = "Enemy";
    std::shared_ptr<engine::Template> explosion;
    float targetListUpdateRate = 1;
    std::shared_ptr<engine::Template> clusterBomb;
    int clusterBombNum = 6;
    int weaponType = 0;

    // How far ahead the seeker aims when nothing is in its list.
    static constexpr float aimDistance = 1000;

    void MultiplyDamage(float amount) { damage *= amount; }
    void MultiplyInitialForce(float amount) { initialForce *= amount; }

    // The point the seeker steers at this frame.
    engine::Vec3 aimPoint() const;

    void onStart() override;
    void onUpdate() override;
    void onCollisionEnter(const engine::Collision& collision) override;

private:
    void refreshTargets();
    void explode(const engine::Vec3& at);

    float lifeTimer = 0;
    float targetListUpdateTimer = 0;
    std::vector<engine::Ref<engine::GameObject>> enemyList;
    bool exploded_ = false;
};
