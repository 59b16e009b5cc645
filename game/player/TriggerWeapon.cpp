/*
 * Grants one weapon to the player who enters the volume, plays the switch sound and then removes
 * the pickup.
 */
#include "game/player/TriggerWeapon.h"

#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void TriggerWeapon::onStart() {
    if (!player)
        if (engine::GameObject* found = engine().find("playerController")) player = *found;
    if (player) inventory = player->getComponent<weaponselector>();
}

void TriggerWeapon::onTriggerEnter(engine::Collider& other) {
    // Removal may still be pending when another of the player's colliders enters, so a used pickup
    // is ignored.
    if (!other.gameObject().compareTag("Player") || !inventory || gameObject().destructionPending()) return;
    if (weaponNumber >= 0 && weaponNumber < static_cast<int>(inventory->HaveWeapons.size()))
        inventory->HaveWeapons[static_cast<std::size_t>(weaponNumber)] = true;
    inventory->playSwithSound();
    engine().destroy(gameObject());
}
