/*
 * Gives ammunition to the player's weaponselector on contact and then removes itself; if onStart
 * found no inventory, the pickup stays.
 */
#include "game/player/TriggerClip.h"

#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void TriggerClip::onStart() {
    if (!player)
        if (engine::GameObject* found = engine().find("playerController")) player = *found;
    if (player) inventory = player->getComponent<weaponselector>();
}

void TriggerClip::onTriggerEnter(engine::Collider& other) {
    // Removal is deferred, so a second player collider entering meanwhile would otherwise collect
    // the ammunition twice.
    if (!other.gameObject().compareTag("Player") || !inventory || gameObject().destructionPending()) return;
    inventory->PickAmmo(weaponNumber, ammo);
    inventory->playSwithSound();
    engine().destroy(gameObject());
}
