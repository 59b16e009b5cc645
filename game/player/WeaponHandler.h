#pragma once
// The simpler weapon switcher: the same weapons, ammunition and messages as
// weaponselector, with a cycle input ("CycleWeapons", keyboard or gamepad)
// in place of the wheel, and the grenade count on the HUD.

#include "game/player/WeaponSwitch.h"

class WeaponHandler : public WeaponSwitch {
public:
    int currentWeapon = 0;

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

protected:
    int& current() override { return currentWeapon; }

private:
};
