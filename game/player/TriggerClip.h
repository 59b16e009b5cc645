#pragma once
// An ammunition pickup volume: the player walking in gets `ammo` more
// rounds in reserve for weapon `weaponNumber`.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}
class weaponselector;

class TriggerClip : public engine::Component {
public:
    int weaponNumber = 0;
    int ammo = 0;
    engine::Ref<weaponselector> inventory;
    engine::Ref<engine::GameObject> player; // "playerController" when unset

    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
};
