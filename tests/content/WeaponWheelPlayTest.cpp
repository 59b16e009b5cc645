// The weapon wheel played with the keys in a real rocket level: what the
// HUD shows always belongs to the weapon in the player's hands.

#include "content/MenuKeys.h"
#include "game/play/UIManager.h"
#include "game/player/RPG.h"
#include "game/player/playercontroller.h"
#include "game/player/weaponselector.h"
#include "platform/controls/PointerLock.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/content/LevelFixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using engine::Key;

class WeaponWheelPlay : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        play(1); // a rocket level: one rocket in the launcher, six in reserve
        world.advance(1.5f);
        ASSERT_EQ(wheel().drawnWeapon(), 1);
        ASSERT_EQ(ammoText(), "1 / 6");
    }
    weaponselector& wheel() { return *GameManager::ins->WpHandler; }
    std::string ammoText() { return UIManager::ins->txtAmmo->text; }
    bool iconShows(const std::shared_ptr<engine::Sprite>& sprite) {
        return UIManager::ins->imgWeapon->sprite == sprite;
    }
    // A wheel step once the wheel's interval allows one.
    void step(Key k) {
        ASSERT_TRUE(world.stepUntil([&] { return world.time().time > wheel().nextselect; }, 3));
        key(k);
    }
    void key(Key k, float thenSeconds = 0.3f) {
        world.tapKey(k);
        world.advance(thenSeconds);
    }
};

TEST_F(WeaponWheelPlay, OpeningAndClosingKeepsTheWeaponInHand) {
    key(Key::Tab);
    ASSERT_TRUE(wheel().inventoryOn);
    key(Key::Tab, 1.5f);
    EXPECT_EQ(wheel().drawnWeapon(), 1);
    EXPECT_TRUE(iconShows(GameManager::ins->spRpg));
    EXPECT_EQ(ammoText(), "1 / 6");
}

TEST_F(WeaponWheelPlay, TheHudFollowsTheWeaponPickedOnTheWheel) {
    key(Key::Tab);
    step(Key::W); // one column back: the minigun
    key(Key::Tab, 1.5f);
    ASSERT_EQ(wheel().drawnWeapon(), 0);
    EXPECT_TRUE(iconShows(GameManager::ins->spMinigun));
    EXPECT_EQ(ammoText(), "20 / 200");

    key(Key::Tab);
    step(Key::S); // and on again: the launcher
    key(Key::Tab, 1.5f);
    ASSERT_EQ(wheel().drawnWeapon(), 1);
    EXPECT_TRUE(iconShows(GameManager::ins->spRpg));
    EXPECT_EQ(ammoText(), "1 / 6");
}

TEST_F(WeaponWheelPlay, EscapeClosesTheWheelAndKeepsTheWeaponInHand) {
    key(Key::Tab);
    step(Key::W);
    ASSERT_EQ(wheel().weaponIndex, 0);
    key(Key::Escape, 1.5f);
    EXPECT_FALSE(wheel().inventoryOn);
    EXPECT_FALSE(wheel().sUI->activeSelf());
    EXPECT_TRUE(wheel().playercontrol->respondstoInput) << "the player walks again";
    EXPECT_EQ(wheel().drawnWeapon(), 1);
    EXPECT_EQ(ammoText(), "1 / 6");
}

// Backing out of the open wheel is all the pad's Start or Escape does there:
// the level goes on and the mouse still turns the view, whether the pause
// keys and the mouse look run before the wheel in a frame or after it. With
// the wheel closed, Start pauses and Escape frees the mouse, as before.
TEST_F(WeaponWheelPlay, BackingOutOfTheWheelIsAllStartOrEscapeDoes) {
    struct Case {
        const char* name;
        std::function<void()> back;
        bool closedPauses;
    };
    const Case cases[] = {
        {"pad Start", [&] { world.tapPad(engine::PadButton::Start); }, true},
        {"Escape", [&] { world.tapKey(Key::Escape); }, false},
    };
    const auto paused = [&] { return world.engine().find("pnlPause") != nullptr; };
    const auto locked = [&] { return world.engine().rawInput().pointerLocked; };
    for (bool wheelFirst : {true, false}) {
        // Enabled again, a component joins the end of the frame's list.
        std::vector<engine::Component*> last;
        if (wheelFirst) {
            for (auto* k : world.engine().findObjectsOfType<content::MenuKeys>()) last.push_back(k);
            for (auto* l : world.engine().findObjectsOfType<engine::PointerLock>()) last.push_back(l);
            ASSERT_EQ(last.size(), 2u);
        } else {
            last.push_back(&wheel());
        }
        for (auto* c : last) c->setEnabled(false), c->setEnabled(true);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (wheelFirst ? ", the wheel first" : ", the wheel last"));
            for (auto* lock : world.engine().findObjectsOfType<engine::PointerLock>()) lock->setLocked(true);
            world.step();
            ASSERT_TRUE(locked());
            key(Key::Tab);
            ASSERT_TRUE(wheel().inventoryOn);

            c.back();
            world.advance(0.5f);
            EXPECT_FALSE(wheel().inventoryOn);
            EXPECT_FALSE(paused());
            EXPECT_EQ(world.time().timeScale, 1.0f);
            EXPECT_TRUE(locked()) << "the view still turns with the mouse";

            c.back();
            world.advance(0.5f);
            EXPECT_EQ(paused(), c.closedPauses);
            EXPECT_FALSE(locked()) << "the mouse is free for the pause panel or the desktop";
            if (!paused()) continue;
            c.back(); // and resumes
            world.advance(0.5f);
            ASSERT_FALSE(paused());
        }
    }
}

// Each of the wheel's pictures is drawn: the two weapons as themselves, every
// other slot as an empty one, each in its own shape. They were plain squares.
TEST_F(WeaponWheelPlay, EverySlotShowsWhatItHolds) {
    const auto pictureOf = [](const engine::Ref<engine::GameObject>& slot) -> std::string {
        auto* image = slot ? slot->getComponent<engine::Image>() : nullptr;
        if (!image || !image->sprite || !image->sprite->texture) return "a plain square";
        auto* rect = slot->getComponent<engine::RectTransform>();
        const auto& picture = *image->sprite->texture;
        const float pictureShape = static_cast<float>(picture.width()) / static_cast<float>(picture.height());
        if (!image->preserveAspect && std::abs(rect->sizeDelta.x / rect->sizeDelta.y - pictureShape) > 0.05f)
            return picture.name + " squeezed";
        return picture.name;
    };
    for (const auto& sprite : wheel().weaponsprites) EXPECT_NE(sprite->texture, nullptr) << sprite->name;
    key(Key::Tab);
    ASSERT_TRUE(wheel().inventoryOn);
    EXPECT_EQ(pictureOf(wheel().sUI), "rpg");
    for (const auto* slot : {&wheel().vUI1, &wheel().vUI2, &wheel().hUI1, &wheel().hUI2})
        EXPECT_EQ(pictureOf(*slot), "empty");
    step(Key::W); // one column back: the minigun
    EXPECT_EQ(pictureOf(wheel().sUI), "minigun");
    EXPECT_EQ(pictureOf(wheel().vUI1), "rpg");
    step(Key::A); // the next row holds no weapon
    EXPECT_EQ(pictureOf(wheel().sUI), "empty");
}

TEST_F(WeaponWheelPlay, GrenadeAndStrikeUnderTheOpenWheelCostNoRockets) {
    for (float afterOpening : {0.0f, 0.3f}) {
        key(Key::Tab, afterOpening);
        key(Key::G, 0.1f);
        key(Key::V, 1.0f);
        key(Key::Tab, 2.0f);
        EXPECT_EQ(wheel().WeaponsAmmo[1], 6) << afterOpening;
        EXPECT_EQ(GameManager::ins->rpg->ammo, 6) << afterOpening;
        EXPECT_EQ(ammoText(), "1 / 6") << afterOpening;
    }
    world.tap("Fire1");
    world.advance(0.1f);
    EXPECT_EQ(GameManager::ins->rpg->currentammo, 0) << "the launcher still fires";
}

} // namespace
