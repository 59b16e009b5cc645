/*
 * Keeps a list of records whose positions are the indexes Shoot takes, so reordering them changes
 * what existing callers spawn.
 */
#pragma once
// Spawns projectile templates at spawn points, called from animation events.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class ProjectileController : public engine::Component {
public:
    // Inside this class the name hides the global Projectile component.
    struct Projectile {
        std::shared_ptr<engine::Template> prefab;
        std::vector<engine::Ref<engine::GameObject>> spawnPoints;
        std::string sfx;
    };
    std::vector<Projectile> projectiles;

    void Shoot(int index);
};
