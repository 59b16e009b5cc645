// The weapon switcher: the level's weapon drawn, the HUD ammo text, picked
// up ammunition, the wheel, and never two weapons out at once.

#include "tests/game/player/PlayerFixture.h"

#include "game/player/WeaponHandler.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/input/InputState.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using player_test::Field;
using player_test::MessageProbe;

// Each weapon index gets a new Field, since the half second runs from activation. The two checks,
// at 0.45 s and 0.55 s, bracket the draw from both sides.
TEST(Switching, TheLevelsWeaponIsDrawnHalfASecondAfterActivation) {
    for (int weapon : {0, 1}) {
        Field f(weapon);
        // The probe sits on the weapon about to be drawn and is added before the draw, so it
        // catches the single doNormal message that comes with it.
        auto& probe = (weapon == 0 ? f.gunObject() : f.launcherObject()).addComponent<MessageProbe>();
        probe.listen({"doNormal"});
        f.run(0.45f);
        EXPECT_EQ(f.weaponsOut(), 0) << "weapon " << weapon;
        f.run(0.1f);
        EXPECT_EQ(f.weaponsOut(), 1);
        EXPECT_TRUE((weapon == 0 ? f.gunObject() : f.launcherObject()).activeSelf()) << "weapon " << weapon;
        EXPECT_EQ(probe.received["doNormal"], 1);
        EXPECT_EQ(f.rig.selector->drawnWeapon(), weapon);
    }
}

TEST(Switching, AmmoTextForms) {
    struct Case {
        int clip, reserve;
        const char* text;
    };
    // A negative reserve gives an empty text whatever the clip holds, while a reserve of 0 is an
    // ordinary count and is shown as such.
    for (const Case c : {Case{7, 40, "7 / 40"}, Case{0, 0, "0 / 0"}, Case{20, -1, ""}})
        EXPECT_EQ(weaponselector::ammoText(c.clip, c.reserve), c.text);

    Field f(1);
    auto& hud = f.world.create("Ammo");
    auto& text = hud.addComponent<engine::Text>();
    f.rig.selector->ammotext = text;
    f.rig.launcher->ammo = 40;
    f.rig.launcher->currentammo = 7;
    // One frame is well short of the half second before the draw, so drawnWeapon is still
    // negative. The launcher already holds 7 and 40, but the text must stay empty until the weapon
    // is out.
    f.world.step();
    ASSERT_LT(f.rig.selector->drawnWeapon(), 0);
    EXPECT_EQ(text.text, "") << "nothing told before a weapon is out";
    f.run(1);
    EXPECT_EQ(text.text, "7 / 40");
    // The reserve shown comes from the switcher's own WeaponsAmmo entry for the drawn weapon, so
    // writing -1 there is enough to blank the text.
    f.rig.selector->WeaponsAmmo[1] = -1;
    f.world.step();
    EXPECT_EQ(text.text, "");
}

TEST(Switching, PickedUpAmmoReachesTheWeaponInHandOnly) {
    Field f(1);
    f.run(1);
    const int launcherReserve = f.rig.launcher->ammo;
    // The switcher keeps a total for each weapon, here going up to 50, and passes it on only to
    // the weapon in hand. The minigun's own count therefore stays at 200.
    f.rig.selector->PickAmmo(0, 50); // the minigun, not in hand
    EXPECT_EQ(f.rig.selector->WeaponsAmmo[0], 50);
    EXPECT_EQ(f.rig.gun->ammo, 200) << "a weapon not drawn keeps its own count";
    f.rig.selector->PickAmmo(1, 5);
    EXPECT_EQ(f.rig.selector->WeaponsAmmo[1], launcherReserve + 5);
    EXPECT_EQ(f.rig.launcher->ammo, launcherReserve + 5) << "the drawn weapon is told the new total";
    // Index 7 lies beyond the two entries of WeaponsAmmo. No expectation follows; the call only
    // has to return.
    f.rig.selector->PickAmmo(7, 5); // no such weapon
}

// Sets up wheel tests with the launcher drawn. The wait between selection steps is cut to 0.05 s,
// so that a test can send key after key without losing any.
struct WheelField : Field {
    WheelField() : Field(1, {0, 0.02f, 0}, true) {
        rig.selector->selectInterval = 0.05f;
        // Clears a wait that may already be running, so the first key of a test is accepted.
        rig.selector->nextselect = 0;
        run(1);
    }
    weaponselector& wheel() { return *rig.selector; }
    void key(engine::Key k) {
        world.tapKey(k);
        // Running 0.1 s, twice the select interval, ends the wait started by this key before the
        // next one arrives. A shorter run would have the next key ignored.
        run(0.1f);
    }
};

TEST(Switching, TheWheelWrapsRowsAndColumnsThenClamps) {
    WheelField f;
    f.key(engine::Key::Tab);
    ASSERT_TRUE(f.wheel().inventoryOn);
    EXPECT_FALSE(f.movement().respondstoInput) << "the player stands still while choosing";

    // Up from row 0 wraps to the last row; a row step goes to its first item.
    f.key(engine::Key::D);
    // The rows are 0 to 6. D goes one row back, from 0 round to 6, and A one row on, from 6 round
    // to 0.
    EXPECT_EQ(f.wheel().currentrow, 6);
    EXPECT_EQ(f.wheel().currentcolumn, 0);
    // Row 6 has two pictures: only one column neighbour shows.
    EXPECT_TRUE(f.wheel().vUI1->activeSelf());
    // With two pictures in the row, the one not selected is the only neighbour. Showing both sides
    // would display that same picture twice.
    EXPECT_FALSE(f.wheel().vUI2->activeSelf());
    // Further on from row 6 comes row 0 again.
    f.key(engine::Key::A);
    EXPECT_EQ(f.wheel().currentrow, 0);
    EXPECT_TRUE(f.wheel().vUI2->activeSelf());

    // A column step below 0 wraps to the last item of the row.
    f.key(engine::Key::W);
    // Row 0 holds pictures 0 to 3. W goes one column back, from 0 round to 3, and S one on, from 3
    // round to 0. In this row the weapon index equals the column.
    EXPECT_EQ(f.wheel().currentcolumn, 3);
    EXPECT_EQ(f.wheel().weaponIndex, 3);
    f.key(engine::Key::S);
    EXPECT_EQ(f.wheel().currentcolumn, 0);
    EXPECT_EQ(f.wheel().weaponIndex, 0);
    // The large picture has to follow the index: after the wrap back to column 0 it shows sprite
    // 0.
    auto* selected = f.wheel().sUI->getComponent<engine::Image>();
    EXPECT_EQ(selected->sprite, f.wheel().weaponsprites[0]);
}

TEST(Switching, TheWheelPicksAWeaponTheClosingFire1Draws) {
    WheelField f;
    ASSERT_EQ(f.rig.selector->drawnWeapon(), 1);
    f.key(engine::Key::Tab);
    // Gives the put-away its 0.15 s, with room to spare, before the weapons are counted.
    f.run(0.3f);
    EXPECT_EQ(f.weaponsOut(), 0) << "opening the wheel puts the weapon away";
    EXPECT_EQ(f.wheel().weaponIndex, 1) << "the wheel opens on the weapon in hand";
    f.key(engine::Key::W);
    ASSERT_EQ(f.wheel().weaponIndex, 0); // row 0, item 0: the minigun
    // Left Ctrl acts as Fire1 here. With the wheel open it closes the wheel and confirms the
    // choice, and the player may move again.
    f.world.pressKey(engine::Key::LeftCtrl);
    f.world.step();
    f.world.releaseKey(engine::Key::LeftCtrl);
    f.run(1);
    EXPECT_FALSE(f.wheel().inventoryOn);
    EXPECT_TRUE(f.movement().respondstoInput);
    EXPECT_TRUE(f.gunObject().activeSelf());
    EXPECT_FALSE(f.launcherObject().activeSelf());
    EXPECT_EQ(f.wheel().currentweapon, 0);
}

TEST(Switching, APictureThatIsNoWeaponKeepsTheWeaponInHand) {
    WheelField f;
    f.key(engine::Key::Tab);
    f.key(engine::Key::A); // row 1: pictures 4..8, none of them a weapon of this game
    ASSERT_EQ(f.wheel().currentrow, 1);
    // The row step landed on picture 4, the first of row 1, and one column on is 5.
    f.key(engine::Key::S);
    ASSERT_EQ(f.wheel().weaponIndex, 5);
    // Closing with Tab goes through the choice as well. Index 5 has no weapon behind it, so
    // currentweapon stays 1 and the launcher comes back out.
    f.key(engine::Key::Tab);
    f.run(1);
    EXPECT_EQ(f.wheel().currentweapon, 1);
    EXPECT_TRUE(f.launcherObject().activeSelf());
    EXPECT_EQ(f.weaponsOut(), 1);
    // Taking index 5 as a weapon could have stretched the ammo list to reach it. It must keep its
    // two entries.
    EXPECT_EQ(f.wheel().WeaponsAmmo.size(), 2u);
}

TEST(Switching, NoWheelWhileReloading) {
    WheelField f;
    // Stands for a reload: the launcher clears this flag while it reloads and sets it again
    // afterwards.
    f.wheel().canswitch = false;
    f.key(engine::Key::Tab);
    EXPECT_FALSE(f.wheel().inventoryOn);
    f.wheel().canswitch = true;
    f.key(engine::Key::Tab);
    ASSERT_TRUE(f.wheel().inventoryOn);
    // The flag is cleared with the wheel already open, which shows that it is checked at each step
    // and not just at opening.
    f.wheel().canswitch = false;
    f.key(engine::Key::D);
    EXPECT_EQ(f.wheel().currentrow, 0) << "the wheel does not step either";
}

TEST(Switching, ALadderPutsAwayAndBringsBackTheWeaponInHand) {
    Field f(1, engine::Vec3{0, 3, 0}); // in the air: ladder mode applies
    // Only 0.1 s has passed, so the first draw, due at half a second, is still waiting when the
    // climb begins. The ladder has to hold that draw back too.
    f.run(0.1f);
    auto& m = f.movement();
    m.climbladder = true;
    m.climbdirection = engine::Vec3{0, 1, 0};
    m.ladderforward = engine::Vec3{0, 0, 1};
    // Keeps the highest number of weapons seen in any frame of both loops. Checking only at the
    // end would miss two weapons being out for a moment during a change.
    int most = 0;
    for (int i = 0; i < 90; ++i) {
        // The ladder is moved along with the player in each frame, so he stays at it for the whole
        // loop.
        m.ladderposition = f.position();
        f.world.step();
        most = std::max(most, f.weaponsOut());
    }
    EXPECT_EQ(f.weaponsOut(), 0);
    m.climbladder = false;
    for (int i = 0; i < 120; ++i) {
        f.world.step();
        most = std::max(most, f.weaponsOut());
    }
    EXPECT_LE(most, 1) << "never two weapons out";
    EXPECT_TRUE(f.launcherObject().activeSelf());
    EXPECT_FALSE(f.gunObject().activeSelf());
}

TEST(Switching, OneRoutinePerChangeAndTheLatestStateWins) {
    Field f(1);
    f.run(1);
    // Added after the first draw, so its counts begin with the changes made below.
    auto& probe = f.launcherObject().addComponent<MessageProbe>();
    probe.listen({"doRetract", "doNormal"});
    f.rig.selector->hideweapons = true; // what the movement writes each frame, held by hand here
    // The movement would write its own value over hideweapons in the next frame, so it is switched
    // off for the rest of the test.
    f.movement().setEnabled(false);
    f.run(0.3f);
    // hideweapons stays set for many frames, but only the change to it starts a put-away. A
    // routine started in each frame would send doRetract again and again.
    EXPECT_EQ(probe.received["doRetract"], 1) << "one put-away for one change";
    EXPECT_FALSE(f.launcherObject().activeSelf());

    // Back and forth within the 0.15 s: the weapon ends up out.
    f.rig.selector->hideweapons = false;
    // The changes come 0.05 s apart, inside the 0.15 s a routine waits, so each one meets the
    // routine of the one before. A stale put-away that still ran to its end would leave the
    // launcher hidden.
    f.run(0.05f);
    f.rig.selector->hideweapons = true;
    f.run(0.05f);
    f.rig.selector->hideweapons = false;
    f.run(0.5f);
    EXPECT_TRUE(f.launcherObject().activeSelf());
    EXPECT_EQ(f.weaponsOut(), 1);
}

TEST(Switching, TheCyclingSwitcherStepsThroughTheOwnedWeaponsAndWrapsToTheFirst) {
    testing_support::TestWorld world;
    auto& player = world.create("Player");
    // The player stays inactive until Weapons is filled, so the handler starts up with the full
    // list.
    player.setActive(false);
    std::vector<engine::GameObject*> weapons;
    for (const char* name : {"A", "B", "C"}) weapons.push_back(&world.create(name, &player.transform()));
    auto& handler = player.addComponent<WeaponHandler>();
    for (auto* w : weapons) handler.Weapons.emplace_back(*w);
    player.setActive(true);
    handler.HaveWeapons[1] = false; // not picked up yet
    handler.selectInterval = 0.1f;
    handler.nextselect = 0;
    // Joins the names of the weapons that are out. Comparing with "A" therefore also shows that no
    // other weapon is out, since two at once would read as "AC".
    auto out = [&] {
        std::string names;
        for (auto* w : weapons)
            if (w->activeSelf()) names += w->name();
        return names;
    };
    world.advance(0.6f);
    EXPECT_EQ(out(), "A");
    // E steps on from weapon 0. Entry 1 is not owned, so the step ends at 2; the next E runs past
    // the end of the list and comes round to 0.
    world.tapKey(engine::Key::E);
    world.advance(0.6f);
    EXPECT_EQ(handler.currentWeapon, 2) << "the weapon not owned is passed over";
    EXPECT_EQ(out(), "C");
    world.tapKey(engine::Key::E);
    world.advance(0.6f);
    EXPECT_EQ(handler.currentWeapon, 0);
    EXPECT_EQ(handler.previousWeapon, 2);
    EXPECT_EQ(out(), "A");
    handler.canswitch = false;
    world.tapKey(engine::Key::E);
    world.advance(0.6f);
    EXPECT_EQ(out(), "A") << "no switching while a reload holds it";
}

// A weapon change drops a put-away or a draw still waiting: coming off a
// ladder and cycling at once, the old weapon is not drawn on the way out.
TEST(Switching, AChangeOfWeaponStopsTheWaitingDraw) {
    testing_support::TestWorld world;
    auto& player = world.create("Player");
    player.setActive(false);
    auto& a = world.create("A", &player.transform());
    auto& b = world.create("B", &player.transform());
    // Listens on A, the weapon that must not be drawn again once the player has moved on to B.
    auto& probe = a.addComponent<MessageProbe>();
    probe.listen({"doNormal"});
    auto& handler = player.addComponent<WeaponHandler>();
    handler.Weapons = {engine::Ref<engine::GameObject>(a), engine::Ref<engine::GameObject>(b)};
    player.setActive(true);
    handler.selectInterval = 0.1f;
    handler.nextselect = 0;
    world.advance(0.6f);
    ASSERT_TRUE(a.activeSelf());
    handler.hideweapons = true;
    world.advance(0.3f);
    ASSERT_FALSE(a.activeSelf());
    // The first draw has already been counted, so the end of the test compares with this number
    // and not with zero.
    const int drawsOfA = probe.received["doNormal"];

    handler.hideweapons = false; // A's draw now waits its 0.15 s
    // One frame lets the handler notice the change and start A's draw. Without it the key would
    // arrive with no draw waiting to be dropped.
    world.step();
    world.tapKey(engine::Key::E);
    // Watched in each frame: A could come out for a moment and be gone again by the end, and a
    // single check after the loop would not see it.
    bool aCameOut = false;
    for (int i = 0; i < 40; ++i) {
        world.step();
        aCameOut = aCameOut || a.activeSelf();
    }
    EXPECT_FALSE(aCameOut);
    EXPECT_EQ(probe.received["doNormal"], drawsOfA);
    EXPECT_TRUE(b.activeSelf());
}

TEST(Switching, ADiagonalOnTheWheelStepsTheRowAlone) {
    WheelField f;
    f.key(engine::Key::Tab);
    // Both keys go down before the same step. D takes the row from 0 to 6 and its first picture;
    // had S counted as well, the column would be 1.
    f.world.pressKey(engine::Key::D);
    f.world.pressKey(engine::Key::S);
    f.world.step();
    f.world.releaseKey(engine::Key::D);
    f.world.releaseKey(engine::Key::S);
    f.world.step();
    EXPECT_EQ(f.wheel().currentrow, 6);
    EXPECT_EQ(f.wheel().currentcolumn, 0) << "the row step starts the wait, so the column waits too";
}
