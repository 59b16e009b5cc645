#pragma once
// The rocket launcher: a plain rocket on "Fire1", a guided rocket on
// "Shoot" (one from the player's stock; the rockets shop when the stock is
// spent), grenades and melee, and an automatic reload when the clip is empty.
// A shot spawns its projectile template at `projectilePos`; the projectile
// does the rest.

#include "game/player/FirstPersonWeapon.h"
#include "platform/core/Template.h"

namespace engine {
class Image;
}

class RPG : public FirstPersonWeapon {
public:
    engine::Ref<engine::GameObject> rocket; // the rocket resting in the tube, hidden from a shot to the refill
    std::shared_ptr<engine::Template> projectile;
    std::shared_ptr<engine::Template> guidedProjectile;
    engine::Ref<engine::GameObject> projectilePos;
    // A ring round the crosshair that fills while the next rocket is on its
    // way (the shot, then the reload) and goes when a press would fire.
    engine::Ref<engine::Image> readyRing;

    // One shot each; false when the shot animation was still playing.
    bool fire();
    bool fireGuided();
    // "Shoot": a guided rocket from the player's stock, or the rockets shop
    // when the stock is spent (at once, ready or not). While the next rocket
    // is on its way a press only clicks.
    void shootGuided();

    // Whether a press of "Fire1" or "Shoot" fires a rocket now.
    bool readyToFire() const;
    // How far the wait for the next rocket has come: 0 just after a shot, 1 ready.
    float readiness() const;

    void onUpdate() override;
    void onDisable() override;

protected:
    bool& strikeGate() override { return canfire; }
    float refillShare() const override { return 0.2f; }
    void refilled() override;
    void onstart() override;

private:
    bool shoot(const std::shared_ptr<engine::Template>& what);
    void showRocket(bool show);
    bool waiting() const; // the shot's animation or the reload runs
    void clickNotReady();
    void showReadyRing();

    float waitStart_ = 0;  // game time of the last shot
    float waitLength_ = 0; // from it to the next rocket ready
};
