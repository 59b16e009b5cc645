#pragma once
// A weapon pickup volume: the player walking in is given the weapon.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}
class weaponselector;

class TriggerWeapon : public engine::Component {
public:
    int weaponNumber = 0;
    engine::Ref<weaponselector> inventory;
    engine::Ref<engine::GameObject> player; // "playerController" when unset

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};
