/*
 * Turns cycling input into weapon changes. Creation sets up the shared state, start draws the
 * first weapon, and the update refreshes the HUD, picks a weapon and then follows hiding.
 */
#include "game/player/WeaponHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/Text.h"

void WeaponHandler::onCreate() {
    setUpWeapons();
    currentWeapon = 0;
}

void WeaponHandler::onStart() { startSelect(currentWeapon); }

void WeaponHandler::onUpdate() {
    const engine::InputAxes& input = engine().input();
    updateAmmoText();
    if (grenadetext) grenadetext->text = std::to_string(grenade);

    const bool due = time().time > nextselect && canswitch;
    const float axis = input.getDeviceAxisRaw("CycleWeapons");
    if ((axis > 0 && due) || (input.getDeviceButtonDown("CycleWeapons") && due && !hideweapons)) {
        cycleForward();
    } else if (axis < 0 && due && !hideweapons) {
        // Back: the weapon in hand is drawn again.
        nextselect = time().time + selectInterval;
        playSwithSound();
        startSelect(currentWeapon);
    }
    // Comes after the selection: startSelect stops a pending hide or unhide, so one begun earlier
    // in this frame would be lost.
    followHiding();
}

// The next owned weapon after the current one, or the first when the list ends first.
void WeaponHandler::cycleForward() {
    nextselect = time().time + selectInterval;
    // With weapons 0 to 2 owned, 1 goes to 2, and 2 finds nothing further and wraps to 0.
    int next = 0;
    for (int i = currentWeapon + 1; i < static_cast<int>(Weapons.size()); ++i)
        if (hasWeapon(i)) {
            next = i;
            break;
        }
    previousWeapon = currentWeapon;
    currentWeapon = next;
    if (currentWeapon == previousWeapon) return;
    playSwithSound();
    startSelect(currentWeapon);
}
