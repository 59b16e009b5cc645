// A reload cut short by putting the weapon away, before or after its clip
// was refilled: the next draw ends where an uninterrupted reload would, and
// never charges the reserve twice.

#include "tests/game/player/PlayerFixture.h"

#include <ostream>

using player_test::Field;

namespace {

enum class Cut { BeforeRefill, AfterRefill };

struct InterruptCase {
    const char* name;
    int weapon; // the rig's weapon index: 0 the minigun, 1 the launcher
    int clipSize, clip, reserve;
    Cut cut;
    int clipAfter, reserveAfter;
};

void PrintTo(const InterruptCase& c, std::ostream* out) { *out << c.name; }

struct WeaponField : Field {
    int index;
    explicit WeaponField(const InterruptCase& c) : Field(c.weapon, {0, 0.02f, 0}, true), index(c.weapon) {
        weapon().currentammo = c.clipSize; // the clip size is the clip of the first draw
        weapon().ammo = c.reserve;
        run(1.2f); // drawn and ready
        weapon().currentammo = c.clip;
    }
    FirstPersonWeapon& weapon() {
        return index == 1 ? static_cast<FirstPersonWeapon&>(*rig.launcher) : static_cast<FirstPersonWeapon&>(*rig.gun);
    }
    // The launcher reloads after its last rocket; the minigun on "Reload".
    void startReload() {
        if (index == 1) {
            world.tap("Fire1");
        } else {
            world.press("Reload");
            world.step();
            world.release("Reload");
        }
    }
};

} // namespace

class InterruptedReload : public ::testing::TestWithParam<InterruptCase> {};

TEST_P(InterruptedReload, TheNextDrawEndsAsAnUninterruptedReloadWould) {
    const InterruptCase c = GetParam();
    WeaponField f(c);
    FirstPersonWeapon& weapon = f.weapon();
    engine::GameObject& object = weapon.gameObject();
    f.startReload();
    ASSERT_TRUE(f.world.stepUntil([&] { return weapon.isreloading; }, 3));
    if (c.cut == Cut::AfterRefill) {
        ASSERT_TRUE(f.world.stepUntil([&] { return weapon.ammo < c.reserve; }, 3)) << "the clip is refilled";
    }
    ASSERT_TRUE(weapon.isreloading) << "cut before the reload's end";

    object.setActive(false); // put away: the reload's routine is gone
    f.run(0.5f);
    object.setActive(true);
    object.sendMessage("doNormal");
    f.run(4);

    EXPECT_EQ(weapon.currentammo, c.clipAfter);
    EXPECT_EQ(weapon.ammo, c.reserveAfter);
    EXPECT_FALSE(weapon.isreloading);
    EXPECT_TRUE(weapon.canaim);
    EXPECT_TRUE(f.rig.selector->canswitch);
    EXPECT_TRUE(f.movement().canclimb);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterruptedReload,
    ::testing::Values(InterruptCase{"LauncherBeforeRefill", 1, 1, 1, 5, Cut::BeforeRefill, 1, 4},
                      InterruptCase{"LauncherAfterRefill", 1, 1, 1, 5, Cut::AfterRefill, 1, 4},
                      InterruptCase{"MinigunBeforeRefill", 0, 20, 5, 100, Cut::BeforeRefill, 20, 80},
                      InterruptCase{"MinigunAfterRefill", 0, 20, 5, 100, Cut::AfterRefill, 20, 80}),
    [](const auto& info) { return std::string(info.param.name); });

// Standing on the ground renews the stance's permissions every frame; the
// reload's hold on climbing outlasts them, so a ladder cannot take the
// weapon away mid-reload.
TEST(ReloadOnTheGround, ClimbingStaysHeldUntilTheReloadEnds) {
    Field f(1);
    f.rig.launcher->currentammo = 1;
    f.rig.launcher->ammo = 5;
    f.run(1.2f);
    f.world.tap("Fire1");
    ASSERT_TRUE(f.world.stepUntil([&] { return f.rig.launcher->isreloading; }, 3));
    int framesClimbable = 0;
    while (f.rig.launcher->isreloading) {
        f.world.step();
        framesClimbable += f.movement().canclimb && f.rig.launcher->isreloading;
    }
    EXPECT_EQ(framesClimbable, 0);
    f.world.step();
    EXPECT_TRUE(f.movement().canclimb) << "given back at the end";
}
