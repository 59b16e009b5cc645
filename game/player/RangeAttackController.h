#pragma once
// Spawns one projectile template at a spawn point, called from an animation event.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

#include <memory>

namespace engine {
class GameObject;
}

class RangeAttackController : public engine::Component {
public:
    engine::Ref<engine::GameObject> spawnPoint;
    std::shared_ptr<engine::Template> projectilePrefab;

    void RangeAttack();
};
