#pragma once
// The player's weapon switcher: which weapon is in hand, the reserve
// ammunition of every weapon and the grenades, the HUD ammo text and aim
// marker, and the weapon wheel (a five-slot picture menu worked with the
// keyboard or gamepad, never the touch controls).
//
// Weapons are switched by activating and deactivating their objects and
// sending them "doRetract" (put away) and "doNormal" (ready again). The
// switcher remembers which weapon is actually drawn, and every hide, unhide
// and selection acts on that one, so two weapons are never out at once.

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Template.h"
#include "platform/render/Color.h"

#include <memory>
#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class RectTransform;
class Sprite;
class Text;
} // namespace engine

class playercontroller;

class weaponselector : public engine::Component {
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
    engine::Ref<engine::RectTransform> mycanvas;
    bool inventoryOn = false;
    std::shared_ptr<engine::AudioClip> uiswitchsound, uiswitchsound2;
    engine::Ref<engine::AudioSource> myaudio;
    engine::Color selectColor = engine::Color::white();
    engine::Color deselectColor{1, 1, 1, 0.5f};
    engine::Color selectedrowColor{1, 1, 1, 0.8f};
    engine::Vec2 selectedposition{0}, vertical1{0}, vertical2{0}, horizontal1{0}, horizontal2{0};
    std::vector<std::shared_ptr<engine::Sprite>> weaponsprites;
    std::shared_ptr<engine::Template> weaponspriteprefab; // one slot: an image; null makes a plain image
    int currentweapon = 0;               // the weapon number
    int currentrow = 0;
    int currentcolumn = 0; // the wheel's column in the current row, kept apart from the weapon number
    engine::Ref<engine::GameObject> vUI1, vUI2, hUI1, hUI2, sUI;
    int hUI1number = 0, hUI2number = 0, vUI1number = 0, vUI2number = 0;
    int weaponIndex = 0; // the picture picked on the wheel, as a place in weaponsprites (-1: none)
    bool oldinventoryOn = false;
    std::vector<std::vector<std::shared_ptr<engine::Sprite>>> categorieslist;
    engine::Ref<playercontroller> playercontrol;

    // The wheel's rows, as places in weaponsprites.
    static const std::vector<std::vector<int>>& wheelRows();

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

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

private:
    engine::GameObject* weaponObject(int index) const;
    bool hasWeapon(int index) const;
    int* reserveOf(int index);
    void updateAmmoText();
    void wheelOpen();
    void buildSlots();
    engine::GameObject* makeSlot(const char* name, engine::Color tint, const std::shared_ptr<engine::Sprite>& picture,
                                 engine::Vec2 at);
    void showPicture(const engine::Ref<engine::GameObject>& slot, const std::shared_ptr<engine::Sprite>& picture,
                     const engine::Color* tint = nullptr);
    std::shared_ptr<engine::Sprite> picture(int row, int item) const;
    void setSlotsActive(bool active);
    void playOn(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip);
    void startSelect(int index);
    void startHideChange();

    int drawn_ = -1;
    engine::RoutineId selecting_ = 0;
    engine::RoutineId hiding_ = 0;
};
