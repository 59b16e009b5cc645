// The minigun: barrel spin-up, spread, the manual reload, and what its rays do.

#include "tests/game/player/PlayerFixture.h"

#include "game/enemies/EnemyStats.h"
#include "game/player/shell.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LineRenderer.h"

#include <ostream>

using player_test::Field;
using player_test::solidBox;

namespace {

// The clip has to be set before the first run: the first draw takes it as the clip size, which
// later reloads fill up to. The 1.2 s that follow leave the gun drawn and ready to fire.
struct GunField : Field {
    explicit GunField(int clip = 100, int reserve = 300) : Field(0) {
        rig.gun->currentammo = clip;
        rig.gun->ammo = reserve;
        run(1.2f);
    }
    minigun& gun() { return *rig.gun; }
    raycastfire& firer() { return *rig.firer; }
    std::size_t tracers() {
        std::size_t n = 0;
        // A tracer is a line with exactly two points, its start and its end; lines with any other
        // number are left out.
        for (auto* line : engine().findObjectsOfType<engine::LineRenderer>()) n += line->positionCount() == 2 ? 1 : 0;
        return n;
    }
    // A wall ahead of the eye, carrying a health of its own on a parent.
    EnemyStats& wallAhead(const std::string& tag, float distance = 10) {
        auto& owner = world.create("Owner");
        auto& stats = owner.addComponent<EnemyStats>();
        // Far more health than one shot takes, so the loss can be read off exactly.
        stats.Health = stats.MaxHealth = 10000;
        auto& wall =
            solidBox(engine(), "Wall", rig.eye->transform().position() + engine::Vec3{0, 0, distance}, {6, 6, 1});
        wall.transform().setParent(&owner.transform());
        wall.setTag(tag);
        return stats;
    }
};

} // namespace

class SpinUp : public ::testing::TestWithParam<float> {};

// Fire1 stays pressed throughout, so aiming alone decides when shots begin and end.
TEST_P(SpinUp, FiresOnlyOnceTheBarrelsTurnAtFiringSpeed) {
    const float fps = GetParam();
    GunField f;
    f.world.press("Fire1");
    f.run(2, fps);
    EXPECT_EQ(f.gun().currentammo, 100) << "no aiming, no spin, no shot";
    EXPECT_LT(f.gun().wantedspeed, 1);

    f.world.press("Aim");
    // Stays -1 if no shot comes within two seconds, which then fails the check on the time.
    float firstShot = -1;
    for (int i = 0; i < static_cast<int>(2 * fps) && firstShot < 0; ++i) {
        f.engine().frame(1 / fps);
        // Frame i ends at (i + 1) / fps: at 30 fps, a shot seen at i = 26 came at 27 / 30 = 0.9 s.
        if (f.gun().currentammo < 100) firstShot = static_cast<float>(i + 1) / fps;
    }
    EXPECT_NEAR(firstShot, 0.9f, 0.08f) << "about 0.9 s of aiming";

    f.world.release("Aim");
    f.run(0.12f, fps);
    EXPECT_LT(f.gun().wantedspeed, minigun::firingSpeed);
    // Rounds may still leave while the barrels slow down, so the count is taken only once the
    // speed is below firingSpeed.
    const int left = f.gun().currentammo;
    f.run(0.5f, fps);
    EXPECT_EQ(f.gun().currentammo, left) << "firing stops once the barrels slow";
}

INSTANTIATE_TEST_SUITE_P(Rates, SpinUp, ::testing::Values(30.0f, 60.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

// The gun sets its own spread from the stance as frames run, but the firer gets a copy only when
// the weapon is drawn. The first draw comes before the stance has changed the initial 0.02, and
// the firer keeps that value through aiming and release.
TEST(Minigun, TheFirerKeepsTheSpreadOfTheLastDraw) {
    GunField f;
    EXPECT_FLOAT_EQ(f.firer().inaccuracy, 0.02f) << "the first draw copies the initial spread";
    f.run(0.1f);
    EXPECT_FLOAT_EQ(f.gun().inaccuracy, f.gun().spreadNormal);
    f.world.press("Aim");
    f.world.step();
    EXPECT_FLOAT_EQ(f.gun().inaccuracy, f.gun().spreadAim);
    f.world.release("Aim");
    f.world.step();
    EXPECT_FLOAT_EQ(f.firer().inaccuracy, 0.02f) << "not until the next draw";
    // The message sent on a draw; it copies the spread at once, without a frame in between.
    f.gunObject().sendMessage("doNormal");
    EXPECT_FLOAT_EQ(f.firer().inaccuracy, f.gun().spreadNormal);
}

// Aimed, the minigun kicks the view by 1 a shot (5 is its hip kick).
TEST(Minigun, AimedShotsKickTheViewByOneEach) {
    GunField f;
    f.rig.look->idleSway = 0;
    f.rig.look->recoilSettleSeconds = 0; // the kicks alone, without the view settling back
    f.world.press("Aim");
    f.world.press("Fire1");
    // Waiting for the first shot leaves the spin-up out, so ammo and pitch are both measured from
    // a gun that is already firing.
    ASSERT_TRUE(f.world.stepUntil([&] { return f.gun().currentammo < 100; }, 3));
    const int before = f.gun().currentammo;
    const float pitch = f.rig.look->rotationY;
    f.run(1);
    const int shots = before - f.gun().currentammo;
    ASSERT_GT(shots, 2);
    // Each shot adds 1 * 20 / 60, a third, so six shots raise the pitch by 2. With the hip kick of
    // 5 it would be 10.
    EXPECT_NEAR(f.rig.look->rotationY - pitch, shots * 1 * 20.0f / 60.0f, 1e-3f);
}

struct ReloadCase {
    const char* name;
    int clip, reserve;
    int clipAfter, reserveAfter;
};

void PrintTo(const ReloadCase& c, std::ostream* out) { *out << c.name; }

class ManualReload : public ::testing::TestWithParam<ReloadCase> {};

// The rounds left are lost, not topped up: from 5 in the clip and 100 in reserve, a clip of 20
// costs 20 and not 15, leaving 80. With only 10 in reserve, those 10 replace the 5 and the reserve
// ends at 0. A full clip does not reload at all.
TEST_P(ManualReload, DiscardsTheRoundsLeftAndChargesAFullClip) {
    const ReloadCase c = GetParam();
    GunField f(20, c.reserve);
    // Lowered only after the draw, so the clip size stays 20.
    f.gun().currentammo = c.clip;
    f.world.press("Reload");
    f.run(0.1f);
    f.world.release("Reload");
    f.run(3);
    EXPECT_EQ(f.gun().currentammo, c.clipAfter);
    EXPECT_EQ(f.gun().ammo, c.reserveAfter);
    EXPECT_FALSE(f.gun().isreloading);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManualReload,
                         ::testing::Values(ReloadCase{"FullClip", 20, 100, 20, 100},
                                           ReloadCase{"PartClipAmpleReserve", 5, 100, 20, 80},
                                           ReloadCase{"PartClipSmallReserve", 5, 10, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

struct TagCase {
    const char* tag;
    bool impact;
};

void PrintTo(const TagCase& c, std::ostream* out) { *out << c.tag; }

class ImpactByTag : public ::testing::TestWithParam<TagCase> {};

// The shot is fired directly on the firer, without trigger or spin-up, and with no spread so that
// it meets the wall head on. The tag decides only the impact: a wall tagged "Player" gets none,
// yet damage and tracer are the same.
TEST_P(ImpactByTag, TheSurfaceChoosesTheImpact) {
    const TagCase c = GetParam();
    GunField f;
    EnemyStats& owner = f.wallAhead(c.tag);
    f.world.step();
    f.firer().inaccuracy = 0;
    f.firer().firebullet();
    EXPECT_FLOAT_EQ(owner.Health, 10000 - f.firer().damage) << "damage reaches the ancestors";
    EXPECT_EQ(f.tracers(), 1u);
    engine::GameObject* wall = f.engine().find("Wall");
    EXPECT_EQ(wall->transform().childCount(), c.impact ? 1u : 0u) << "the impact sticks to what was hit";
}

INSTANTIATE_TEST_SUITE_P(Tags, ImpactByTag,
                         ::testing::Values(TagCase{"Untagged", true}, TagCase{"concrete", true}, TagCase{"metal", true},
                                           TagCase{"wood", true}, TagCase{"water", true}, TagCase{"glass", true},
                                           TagCase{"flesh", true}, TagCase{"nodecal", true}, TagCase{"Enemy", true},
                                           TagCase{"Ground", true}, TagCase{"Player", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

// The tracer shows where the ray ended: at what it hit, or at the end of its
// range, so a shot that falls short of a target is seen to fall short.
TEST(Minigun, TheTracerEndsWhereTheRayEnds) {
    struct Case {
        const char* what;
        float wallDistance; // 0: no wall
        float range;
    };
    for (const Case c :
         {Case{"a wall within range", 10, 100}, Case{"a wall beyond range", 60, 40}, Case{"open sky", 0, 100}}) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the single line found below belongs to this case's shot.
        GunField f;
        if (c.wallDistance > 0) f.wallAhead("Untagged", c.wallDistance);
        f.world.step();
        f.firer().inaccuracy = 0;
        f.firer().range = c.range;
        const engine::Vec3 from = f.firer().transform().position();
        f.firer().firebullet();
        auto lines = f.engine().findObjectsOfType<engine::LineRenderer>();
        ASSERT_EQ(lines.size(), 1u);
        const engine::Vec3 end = lines[0]->worldPositions().at(1);
        const bool hits = c.wallDistance > 0 && c.wallDistance < c.range;
        // The wall is 1 thick and centred at its distance, so one at 10 stops the ray at 9.5. A
        // wall at 60 with a range of 40 is never reached, and the tracer is 40 long.
        const float expected = hits ? c.wallDistance - 0.5f : c.range; // the wall's near face
        EXPECT_NEAR(glm::length(end - from), expected, 0.05f);
    }
}

TEST(Minigun, AHitPushesTheBodyAlongTheFirersForward) {
    GunField f;
    auto& crate = solidBox(f.engine(), "Crate", f.rig.eye->transform().position() + engine::Vec3{0, 0, 8}, {1, 1, 1});
    auto& body = crate.addComponent<engine::Rigidbody>();
    // Without gravity, the shot is what sets the crate moving.
    body.useGravity = false;
    f.world.step();
    f.firer().inaccuracy = 0;
    f.firer().firebullet();
    // The push shows in the velocity only after physics steps have run; 0.1 s gives about five.
    f.run(0.1f);
    EXPECT_GT(body.velocity().z, 0.5f);
}

// Spin-up takes about 0.9 s of the 1.3 s, leaving some 0.4 s of shots. The first shell is then
// about half a second old at the first count and must still be there, while the last has to be
// gone 2.6 s after the trigger is released.
TEST(Minigun, EachShotEjectsAShellThatGoesAfterItsTime) {
    GunField f;
    f.wallAhead("Untagged");
    f.world.press("Aim");
    f.world.press("Fire1");
    f.run(1.3f);
    f.world.release("Fire1");
    const int fired = 100 - f.gun().currentammo;
    ASSERT_GT(fired, 0);
    f.run(0.1f);
    EXPECT_EQ(f.engine().findObjectsOfType<shell>().size(), static_cast<std::size_t>(fired));
    f.run(2.5f);
    EXPECT_EQ(f.engine().findObjectsOfType<shell>().size(), 0u);
}
