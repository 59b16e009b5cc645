#pragma once
// What both weapon switchers share (the wheel's weaponselector and the
// cycling WeaponHandler): the weapon objects and which one is in hand, the
// reserve ammunition per weapon and the grenades, the HUD ammo text and the
// aim marker, and the routines that put a weapon away and draw another.
//
// Weapons are switched by activating and deactivating their objects and
// sending them "doRetract" (put away) and "doNormal" (ready again). The
// switcher remembers which weapon is actually drawn, and every hide, unhide
// and selection acts on that one, so two weapons are never out at once.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class Text;
} // namespace engine

class WeaponSwitch : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> Weapons; // by weapon number: 0 the minigun, 1 the rocket launcher
    std::vector<bool> HaveWeapons;
    std::vector<int> WeaponsAmmo; // reserve per weapon; -1 shows no ammo text
    int grenade = 10;
    float lastGrenade = 0;
    float selectInterval = 2;
    float nextselect = 2;
    int previousWeapon = 0;
    std::shared_ptr<engine::AudioClip> switchsound;
    engine::Ref<engine::AudioSource> myaudioSource;
    bool canswitch = true;
    bool hideweapons = false; // written every frame by playercontroller
    bool oldhideweapons = false;
    engine::Ref<engine::Text> ammotext;
    engine::Ref<engine::Text> grenadetext;
    int currentammo = 10;
    engine::Ref<engine::GameObject> AIM;
    int oldAmmo = -1;
    int oldTotalAmmo = -1;

    static constexpr float drawDelay = 0.5f; // put the old weapon away, then draw the new one
    static constexpr float hideDelay = 0.15f;

    void InitCurrentWeaponAmmo(int amountAmmo);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    void playSwithSound();

    engine::Routine selectWeapon(int index);
    engine::Routine hidecurrentWeapon();
    engine::Routine unhidecurrentWeapon();

    // The weapon in the player's hands (out, or put away on a ladder); -1 before the first draw.
    int drawnWeapon() const { return drawn_; }
    // The text the ammo readout shows for a clip and a reserve.
    static std::string ammoText(int clip, int reserve);

protected:
    // The switcher's current weapon number (its own field of the game's name).
    virtual int& current() = 0;

    void setUpWeapons(); // when created: weapons put away, every one owned
    void updateAmmoText();
    void followHiding(); // one routine per change of `hideweapons`
    void startSelect(int index);
    // "CycleWeapons": the next weapon the player has is drawn.
    void cycleToNextWeapon();
    void startHide();
    engine::GameObject* weaponObject(int index) const;
    bool hasWeapon(int index) const;
    int* reserveOf(int index);
    void playOn(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip);

private:
    int drawn_ = -1;
    engine::RoutineId selecting_ = 0;
    engine::RoutineId hiding_ = 0;
};
