#pragma once
// The rocket launcher: a plain rocket on "Fire1", a guided rocket on
// "Shoot" (one from the player's stock; the rockets shop when the stock is
// spent), grenades and melee, and an automatic reload when the clip is empty.
// A shot spawns its projectile template at `projectilePos`; the projectile
// does the rest.

#include "game/player/FirstPersonWeapon.h"
#include "platform/core/Template.h"

class RPG : public FirstPersonWeapon {
public:
    engine::Ref<engine::GameObject> rocket; // the rocket resting in the tube, hidden from a shot to the refill
    std::shared_ptr<engine::Template> projectile;
    std::shared_ptr<engine::Template> guidedProjectile;
    engine::Ref<engine::GameObject> projectilePos;

    // One shot each; false when the shot animation was still playing.
    bool fire();
    bool fireGuided();
    // "Shoot": a guided rocket from the player's stock, or the rockets shop
    // when the stock is spent. Nothing while reloading or not ready.
    void shootGuided();

    void onUpdate() override;

protected:
    bool& strikeGate() override { return canfire; }
    float refillShare() const override { return 0.2f; }
    void refilled() override;
    void onstart() override;

private:
    bool shoot(const std::shared_ptr<engine::Template>& what);
    void showRocket(bool show);
};
