#pragma once
// The player's weapon switcher with the weapon wheel: a five-slot picture
// menu worked with the keyboard or gamepad, never the touch controls. The
// level controller writes the level's weapon number into `currentweapon`
// before the player's first frame. The rest of the switching is
// WeaponSwitch's.

#include "game/player/WeaponSwitch.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/render/Color.h"

namespace engine {
class RectTransform;
class Sprite;
} // namespace engine

class MovementFlags;

class weaponselector : public WeaponSwitch {
public:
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
    int currentweapon = 0;                                // the weapon number
    int currentrow = 0;
    int currentcolumn = 0; // the wheel's column in the current row, kept apart from the weapon number
    engine::Ref<engine::GameObject> vUI1, vUI2, hUI1, hUI2, sUI;
    int hUI1number = 0, hUI2number = 0, vUI1number = 0, vUI2number = 0;
    int weaponIndex = 0; // the picture picked on the wheel, as a place in weaponsprites (-1: none)
    bool oldinventoryOn = false;
    std::vector<std::vector<std::shared_ptr<engine::Sprite>>> categorieslist;
    engine::Ref<MovementFlags> playercontrol;

    // The wheel's rows, as places in weaponsprites.
    static const std::vector<std::vector<int>>& wheelRows();

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // "Cancel" (Escape, the pad's Start) only backs out of the open wheel:
    // true while the wheel is open and on the frame Cancel closed it, so
    // what else reads those keys (the pause, the mouse's release) leaves
    // that press alone, whichever runs first in the frame.
    bool takesCancel() const;

protected:
    int& current() override { return currentweapon; }

private:
    void wheelOpen();
    void pointAtWeaponInHand();
    void buildSlots();
    engine::GameObject* makeSlot(const char* name, engine::Color tint, const std::shared_ptr<engine::Sprite>& picture,
                                 engine::Vec2 at);
    void showPicture(const engine::Ref<engine::GameObject>& slot, const std::shared_ptr<engine::Sprite>& picture,
                     const engine::Color* tint = nullptr);
    std::shared_ptr<engine::Sprite> picture(int row, int item) const;
    void setSlotsActive(bool active);

    long backedOutOnFrame_ = -1;
};
