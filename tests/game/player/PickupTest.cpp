// Pickup volumes the player walks into: a weapon, and a clip of ammunition.

#include "tests/game/player/PlayerFixture.h"

#include "game/player/TriggerClip.h"
#include "game/player/TriggerWeapon.h"

using player_test::Field;

namespace {

// Places an active trigger on the player's +z path. The cube of side 2, raised by 1, covers
// heights 0 to 2 above the feet, and a distance of 3 puts it between 2 and 4 ahead. Callers fill
// in the pickup's fields after this returns, so they must do it before running frames that bring
// the player there.
template <class Pickup>
Pickup& pickupAhead(Field& f, float distance) {
    auto& o = f.world.create("Pickup");
    o.setActive(false);
    o.transform().setPosition(f.position() + engine::Vec3{0, 1, distance});
    auto& volume = o.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = engine::Vec3{2};
    auto& pickup = o.addComponent<Pickup>();
    o.setActive(true);
    return pickup;
}

} // namespace

TEST(Pickups, AClipAddsToTheReserveOfItsWeaponAndGoes) {
    Field f(1);
    f.run(1.2f);
    const int reserve = f.rig.selector->WeaponsAmmo[1];
    auto& clip = pickupAhead<TriggerClip>(f, 3);
    clip.weaponNumber = 1;
    clip.ammo = 10;
    // The pickup destroys its object, after which the plain reference dangles; the Ref turns false
    // instead.
    engine::Ref<engine::GameObject> object(clip.gameObject());
    f.world.axis("Vertical", 1);
    f.run(1.5f);
    EXPECT_FALSE(object) << "picked up once";
    EXPECT_EQ(f.rig.selector->WeaponsAmmo[1], reserve + 10);
    EXPECT_EQ(f.rig.launcher->ammo, reserve + 10) << "the launcher in hand is told";
}

TEST(Pickups, AWeaponPickupGivesTheWeapon) {
    Field f(1);
    f.run(0.2f);
    // Cleared first, so that a true value at the end can only come from the pickup.
    f.rig.selector->HaveWeapons[0] = false;
    auto& weapon = pickupAhead<TriggerWeapon>(f, 3);
    weapon.weaponNumber = 0;
    f.world.axis("Vertical", 1);
    f.run(1.5f);
    EXPECT_TRUE(f.rig.selector->HaveWeapons[0]);
}
