#include "game/player/WeaponSwitch.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

// A clip of 10 and a reserve of 40 read "10 / 40"; a reserve of -1 gives an empty text.
std::string WeaponSwitch::ammoText(int clip, int reserve) {
    if (reserve == -1) return {};
    return std::to_string(clip) + " / " + std::to_string(reserve);
}

void WeaponSwitch::setUpWeapons() {
    for (auto& weapon : Weapons)
        if (weapon) weapon->setActive(false);
    canswitch = true;
    grenade = 10;
    HaveWeapons.assign(Weapons.size(), true);
    // Reserves that are already filled in are kept; an empty list becomes zeros, one per weapon.
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
}

engine::GameObject* WeaponSwitch::weaponObject(int index) const {
    if (index < 0 || index >= static_cast<int>(Weapons.size())) return nullptr;
    return Weapons[static_cast<std::size_t>(index)].get();
}

bool WeaponSwitch::hasWeapon(int index) const {
    return weaponObject(index) && index < static_cast<int>(HaveWeapons.size()) &&
        HaveWeapons[static_cast<std::size_t>(index)];
}

int* WeaponSwitch::reserveOf(int index) {
    if (index < 0 || index >= static_cast<int>(WeaponsAmmo.size())) return nullptr;
    return &WeaponsAmmo[static_cast<std::size_t>(index)];
}

// Adds to the reserve, where UpdateCurrentWeaponAmmo overwrites it.
void WeaponSwitch::InitCurrentWeaponAmmo(int amountAmmo) {
    if (WeaponsAmmo.empty()) WeaponsAmmo.assign(Weapons.size(), 0);
    if (int* reserve = reserveOf(current())) *reserve += amountAmmo;
}

void WeaponSwitch::UpdateCurrentWeaponAmmo(int amountAmmo) {
    // The weapon telling its reserve is the one in hand, which during a
    // switch is not yet the one chosen.
    if (int* reserve = reserveOf(drawn_ < 0 ? current() : drawn_)) *reserve = amountAmmo;
}

void WeaponSwitch::PickAmmo(int weaponNumber, int amountAmmo) {
    int* reserve = reserveOf(weaponNumber);
    if (!reserve) return;
    *reserve += amountAmmo;
    // The weapon in use is sent the new total, not the amount picked up: 40 plus 20 sends 60.
    if (weaponNumber == current())
        if (engine::GameObject* weapon = weaponObject(weaponNumber))
            weapon->sendMessage("pickAmmo", *reserve, engine::MessageScope::Children, engine::Receiver::Required);
}

void WeaponSwitch::showAIM(bool show) {
    if (AIM && AIM->activeSelf() != show) AIM->setActive(show);
}

void WeaponSwitch::playOn(const engine::Ref<engine::AudioSource>& source,
                          const std::shared_ptr<engine::AudioClip>& clip) {
    if (source && clip) source->playOneShot(clip, 1);
}

void WeaponSwitch::playSwithSound() { playOn(myaudioSource, switchsound); }

// The drawn weapon goes away and `index` comes out; the drawn one is
// whichever is in the player's hands, not a remembered default.
engine::Routine WeaponSwitch::selectWeapon(int index) {
    if (engine::GameObject* old = weaponObject(drawn_))
        old->sendMessage("doRetract", {}, engine::MessageScope::Children, engine::Receiver::NotRequired);
    co_await engine::WaitSeconds{drawDelay};
    for (int i = 0; i < static_cast<int>(Weapons.size()); ++i)
        if (i != index)
            if (engine::GameObject* other = weaponObject(i)) other->setActive(false);
    drawn_ = index;
    if (engine::GameObject* weapon = weaponObject(index)) {
        weapon->setActive(!hideweapons);
        if (!hideweapons)
            weapon->sendMessage("doNormal", {}, engine::MessageScope::Children, engine::Receiver::NotRequired);
    }
}

engine::Routine WeaponSwitch::hidecurrentWeapon() {
    if (engine::GameObject* weapon = weaponObject(drawn_))
        weapon->sendMessage("doRetract", {}, engine::MessageScope::Children, engine::Receiver::NotRequired);
    co_await engine::WaitSeconds{hideDelay};
    // Looked up again because a selection may have finished during the wait and changed drawn_.
    if (engine::GameObject* weapon = weaponObject(drawn_)) weapon->setActive(false);
}

engine::Routine WeaponSwitch::unhidecurrentWeapon() {
    co_await engine::WaitSeconds{hideDelay};
    if (engine::GameObject* weapon = weaponObject(drawn_)) {
        weapon->setActive(true);
        weapon->sendMessage("doNormal", {}, engine::MessageScope::Children, engine::Receiver::NotRequired);
    }
}

// The next owned weapon after the current one, or the first when the list ends first.
void WeaponSwitch::cycleToNextWeapon() {
    nextselect = time().time + selectInterval;
    int next = 0;
    for (int i = current() + 1; i < static_cast<int>(Weapons.size()); ++i)
        if (hasWeapon(i)) {
            next = i;
            break;
        }
    previousWeapon = current();
    current() = next;
    if (current() == previousWeapon) return;
    playSwithSound();
    startSelect(current());
}

void WeaponSwitch::startSelect(int index) {
    // A waiting unhide would otherwise ready the old weapon while it is being put away, and an
    // earlier selection could finish during this one.
    engine().routines().stop(hiding_);
    engine().routines().stop(selecting_);
    selecting_ = startRoutine(selectWeapon(index));
}

void WeaponSwitch::startHide() {
    engine().routines().stop(hiding_);
    hiding_ = startRoutine(hidecurrentWeapon());
}

// One routine per change of `hideweapons`: a newer change replaces the one
// still waiting, so the latest state wins.
void WeaponSwitch::followHiding() {
    if (hideweapons == oldhideweapons) return;
    oldhideweapons = hideweapons;
    engine().routines().stop(hiding_);
    hiding_ = startRoutine(hideweapons ? hidecurrentWeapon() : unhidecurrentWeapon());
}

void WeaponSwitch::updateAmmoText() {
    // Until a weapon is out its clip and reserve are not told yet: the
    // readout stays empty rather than show the defaults.
    // The clip is the one the weapon in hand writes, so the reserve is its too.
    const int* reserve = drawn_ < 0 ? nullptr : reserveOf(drawn_);
    const int total = reserve ? *reserve : -1;
    if (currentammo == oldAmmo && total == oldTotalAmmo) return;
    oldAmmo = currentammo;
    oldTotalAmmo = total;
    if (ammotext) ammotext->text = ammoText(currentammo, total);
}
