/*
 * Per-frame control of the cycling switcher: it refreshes the HUD readouts, turns the cycle input
 * into a weapon selection, then lets the base class act on a change of `hideweapons`.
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

    // Both branches below push `nextselect` on by `selectInterval`, so a held axis switches at
    // most once per interval, not every frame.
    const bool due = time().time > nextselect && canswitch;
    const float axis = input.getDeviceAxisRaw("CycleWeapons");
    if ((axis > 0 && due) || (input.getDeviceButtonDown("CycleWeapons") && due && !hideweapons)) {
        cycleToNextWeapon();
    } else if (axis < 0 && due && !hideweapons) {
        // Back: the weapon in hand is drawn again.
        nextselect = time().time + selectInterval;
        playSwithSound();
        startSelect(currentWeapon);
    }
    followHiding();
}
