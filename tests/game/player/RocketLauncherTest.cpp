// The rocket launcher: shots, the reload and its timing, the empty click,
// guided rockets from the stock, aiming, grenades and melee.

#include "tests/game/player/PlayerFixture.h"

#include "game/play/GlobalValue.h"
#include "game/player/Projectile.h"
#include "game/player/explosionForce.h"
#include "game/player/rocket.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Text.h"

using player_test::Field;

namespace {

// Puts the rocket launcher, weapon 1, in the player's hands with a chosen clip and reserve. The
// helpers count rockets in the world and give animation lengths in game seconds, so the tests
// derive their timings from the clips and not from fixed numbers.
struct LauncherField : Field {
    explicit LauncherField(int clip = 20, int reserve = 200) : Field(1, {0, 0.02f, 0}, true) {
        // The counts go in before the first frames run, so the launcher is drawn with them already
        // in place. A test passing 0 and 0 gets a launcher that has nothing to reload from.
        rig.launcher->currentammo = clip;
        rig.launcher->ammo = reserve;
        run(1.2f); // drawn and ready
    }
    RPG& launcher() { return *rig.launcher; }
    std::size_t rocketsInFlight() { return engine().findObjectsOfType<rocket>().size(); }
    // Plain rockets carry the rocket component and guided ones Projectile, which is how the tests
    // tell the two kinds of shot apart. Thrown grenades are Projectiles too, so the grenade test
    // counts them with this same helper.
    std::size_t guidedInFlight() { return engine().findObjectsOfType<Projectile>().size(); }
    float reloadLength() { return launcher().myanimation->length(launcher().reloadAnim); }
    // The shot clip plays at fireAnimSpeed, so its time on the clock is the length divided by that
    // speed: a 1 s clip at speed 2 lasts 0.5 s. The reload length above is taken undivided.
    float shotLength() { return launcher().myanimation->length(launcher().fireAnim) / launcher().fireAnimSpeed; }
};

} // namespace

// The parameter is the time scale. Expected durations are in game time and stay the same at each
// scale, but one frame advances game time by frameSeconds times the scale, so the tolerances are
// multiplied by it.
class LauncherReloadAtTimeScale : public ::testing::TestWithParam<float> {};

TEST_P(LauncherReloadAtTimeScale, RefillsAfterAFifthOfTheReloadInGameTime) {
    // One rocket in the clip makes a single shot empty it and start the reload. The reload then
    // moves one of the three in reserve, which gives the "1 / 2" checked below.
    LauncherField f(1, 3);
    auto& text = f.world.create("Ammo").addComponent<engine::Text>();
    f.rig.selector->ammotext = text;
    f.world.time().timeScale = GetParam();
    f.world.tap("Fire1");
    EXPECT_EQ(f.rocketsInFlight(), 1u);
    EXPECT_EQ(f.launcher().currentammo, 0);
    const float shot = f.world.time().time;

    ASSERT_TRUE(f.world.stepUntil([&] { return f.launcher().isreloading; }, 5));
    EXPECT_NEAR(f.world.time().time - shot, f.shotLength(),
                2.5f * testing_support::TestWorld::frameSeconds * GetParam())
        << "the reload waits for the shot animation";
    // A reload holds back both weapon switching and climbing. They have to be given back together
    // at the end, or the player stays unable to do either.
    EXPECT_FALSE(f.rig.selector->canswitch);
    EXPECT_FALSE(f.movement().canclimb);
    const float began = f.world.time().time;

    // The rocket is counted long before the reload ends: with a 2 s animation the clip would be
    // full at 0.4 s, while isreloading stays set until 2 s.
    ASSERT_TRUE(f.world.stepUntil([&] { return f.launcher().currentammo == 1; }, 5));
    EXPECT_NEAR(f.world.time().time - began, 0.2f * f.reloadLength(),
                1.5f * testing_support::TestWorld::frameSeconds * GetParam());
    EXPECT_EQ(f.launcher().ammo, 2);
    f.world.step(2); // the weapon tells the switcher its clip in its own update
    EXPECT_EQ(text.text, "1 / 2");

    ASSERT_TRUE(f.world.stepUntil([&] { return !f.launcher().isreloading; }, 5));
    EXPECT_NEAR(f.world.time().time - began, f.reloadLength(),
                2.5f * testing_support::TestWorld::frameSeconds * GetParam());
    EXPECT_TRUE(f.rig.selector->canswitch);
    EXPECT_TRUE(f.movement().canclimb);
}

// The generator returns plain words because gtest accepts only letters, digits and underscores in
// test names, and 0.5 would bring in a dot.
INSTANTIATE_TEST_SUITE_P(Scales, LauncherReloadAtTimeScale, ::testing::Values(1.0f, 0.5f), [](const auto& info) {
    return info.param == 1.0f ? std::string("Normal") : std::string("Half");
});

TEST(RocketLauncher, EmptyClicksEachTimeTheSourceFallsSilent) {
    LauncherField f(0, 0);
    // Pressed and not tapped: the button has to stay down for the click to repeat.
    f.world.press("Fire1");
    f.world.step();
    EXPECT_EQ(f.rocketsInFlight(), 0u);
    EXPECT_TRUE(f.launcher().myAudioSource->isPlaying());
    EXPECT_EQ(f.launcher().myAudioSource->clip(), f.launcher().emptySound);
    EXPECT_FALSE(f.rig.crosshair->activeSelf()) << "no aim marker on an empty launcher";
    const float click = f.launcher().emptySound->length();
    f.run(click * 0.5f);
    // The click plays as the source's own clip, not as a one-shot on top of it. That is why
    // isPlaying can tell when it ends, and why held fire does not pile up clicks.
    EXPECT_EQ(f.launcher().myAudioSource->oneShotCount(), 0u);
    // In total 1.5 click lengths have now passed. The first click was over at 1.0, so a source
    // still playing here has started a second one.
    f.run(click);
    EXPECT_TRUE(f.launcher().myAudioSource->isPlaying()) << "clicked again once the first click ended";
    EXPECT_EQ(f.rocketsInFlight(), 0u);
}

TEST(RocketLauncher, GuidedRocketsComeFromTheStock) {
    LauncherField f;
    // The stock of guided rockets is kept in GlobalValue and not on the launcher, so each test
    // that presses Shoot sets it first.
    GlobalValue::setSeekerRockets(f.engine(), 2);
    f.world.tap("Shoot");
    EXPECT_EQ(f.guidedInFlight(), 1u);
    EXPECT_EQ(GlobalValue::SeekerRockets(f.engine()), 1);
    EXPECT_EQ(f.launcher().currentammo, 19) << "a guided rocket uses the clip too";
}

TEST(RocketLauncher, AGuidedShotRefusedCostsNothing) {
    LauncherField f;
    GlobalValue::setSeekerRockets(f.engine(), 3);
    f.world.tap("Fire1");
    // Without this check a shot animation that had already ended would let the next press through,
    // and the refusal would not be tested at all.
    ASSERT_TRUE(f.launcher().myanimation->isPlaying());
    f.world.tap("Shoot"); // still in the shot animation
    EXPECT_EQ(f.guidedInFlight(), 0u);
    EXPECT_EQ(GlobalValue::SeekerRockets(f.engine()), 3);
}

TEST(RocketLauncher, NoGuidedRocketWithoutStock) {
    LauncherField f;
    GlobalValue::setSeekerRockets(f.engine(), 0);
    f.world.tap("Shoot");
    EXPECT_EQ(f.guidedInFlight(), 0u);
    // The stock has to stay at 0; an unconditional decrement would leave -1.
    EXPECT_EQ(GlobalValue::SeekerRockets(f.engine()), 0);
}

TEST(RocketLauncher, Fire1AndShootInOneFrameFireThePlainRocket) {
    LauncherField f;
    GlobalValue::setSeekerRockets(f.engine(), 2);
    // Both buttons go down before the one step, so the launcher meets them in the same frame.
    // Fire1 wins, and the stock stays at 2 because the guided shot was not taken.
    f.world.press("Fire1");
    f.world.press("Shoot");
    f.world.step();
    EXPECT_EQ(f.rocketsInFlight(), 1u);
    EXPECT_EQ(f.guidedInFlight(), 0u);
    EXPECT_EQ(GlobalValue::SeekerRockets(f.engine()), 2);
}

TEST(RocketLauncher, AimingNarrowsBothViewsAndHidesTheMarker) {
    LauncherField f;
    EXPECT_TRUE(f.rig.crosshair->activeSelf());
    f.world.press("Aim");
    // Three seconds leave the views and the weapon time to settle on their aiming values, which
    // are then compared within a tolerance and not exactly.
    f.run(3);
    EXPECT_NEAR(f.rig.eye->fieldOfView, f.launcher().aimFOV, 0.1f);
    EXPECT_NEAR(f.rig.weaponView->fieldOfView, f.launcher().weaponaimFOV, 0.1f);
    EXPECT_FALSE(f.rig.crosshair->activeSelf());
    EXPECT_NEAR(glm::length(f.launcher().transform().localPosition() - f.launcher().aimposition), 0, 1e-3f);
    f.world.release("Aim");
    f.run(3);
    EXPECT_NEAR(f.rig.eye->fieldOfView, f.launcher().normalFOV, 0.1f);
    EXPECT_TRUE(f.rig.crosshair->activeSelf());
}

TEST(RocketLauncher, GrenadesAreSpacedAndCounted) {
    LauncherField f;
    engine::GameObject& arm = *f.launcher().grenadethrower;
    f.world.tap("ThrowGrenade");
    EXPECT_TRUE(arm.activeSelf());
    // While the throwing arm is out the launcher is held retracted, and it comes back once the
    // arm's clip has played through.
    EXPECT_TRUE(f.launcher().retract);
    const float armLength = arm.getComponent<engine::ClipPlayer>()->clip()->length;
    f.run(armLength + 0.05f);
    EXPECT_FALSE(arm.activeSelf());
    EXPECT_FALSE(f.launcher().retract);
    // Within a second of the last throw: refused.
    ASSERT_LT(armLength + 0.05f, FirstPersonWeapon::grenadeInterval);
    f.world.tap("ThrowGrenade");
    EXPECT_FALSE(arm.activeSelf());
    // This wait carries the test past the grenade interval, so the next refusal comes from the
    // empty count. The last throw confirms it: only the count has changed by then, and the arm
    // comes out.
    f.run(0.5f);
    f.rig.selector->grenade = 0;
    f.world.tap("ThrowGrenade");
    EXPECT_FALSE(arm.activeSelf()) << "none left";
    f.rig.selector->grenade = 1;
    f.world.tap("ThrowGrenade");
    EXPECT_TRUE(arm.activeSelf());
}

TEST(RocketLauncher, AMeleeStrikeIsNotRestartedWhileTheArmIsOut) {
    LauncherField f;
    engine::GameObject& arm = *f.launcher().meleeweapon;
    auto& probe = arm.addComponent<player_test::MessageProbe>();
    probe.listen({"melee"});
    f.world.press("Melee");
    // The button is held over many frames, yet the arm gets a single "melee" message. A strike
    // begun again in each frame would raise the count.
    f.run(0.3f);
    EXPECT_EQ(probe.received["melee"], 1);
    f.world.release("Melee");
    f.run(0.5f);
    EXPECT_FALSE(arm.activeSelf());
}

TEST(RocketLauncher, ADrawAfterAnInterruptedReloadReloadsAndGivesBackSwitchingAndClimbing) {
    // The shot empties the clip with five in reserve. The first reload is cut off before its
    // refill and takes nothing, so only the second one counts and the reserve ends at 4.
    LauncherField f(1, 5);
    f.world.tap("Fire1");
    ASSERT_TRUE(f.world.stepUntil([&] { return f.launcher().isreloading; }, 3));
    f.launcherObject().setActive(false); // put away mid-reload: its routine is gone
    f.run(0.5f);
    f.launcherObject().setActive(true);
    // Sent by hand in place of the switcher, which sends doNormal when it draws a weapon.
    f.launcherObject().sendMessage("doNormal");
    ASSERT_TRUE(f.world.stepUntil([&] { return f.launcher().currentammo == 1; }, 3));
    ASSERT_TRUE(f.world.stepUntil([&] { return !f.launcher().isreloading; }, 3));
    EXPECT_TRUE(f.rig.selector->canswitch);
    EXPECT_TRUE(f.movement().canclimb);
    EXPECT_EQ(f.launcher().ammo, 4);
    f.run(0.5f);
    // The rocket from the first shot may still exist, so the test compares with a count taken now
    // and not with a fixed 1.
    const std::size_t before = f.rocketsInFlight();
    f.world.tap("Fire1");
    EXPECT_EQ(f.rocketsInFlight(), before + 1) << "the launcher fires again";
}

TEST(RocketLauncher, AThrowSendsAGrenadeThatBurstsOnTheGround) {
    LauncherField f;
    const int before = f.rig.selector->grenade;
    f.world.tap("ThrowGrenade");
    f.run(0.5f);
    EXPECT_EQ(f.guidedInFlight(), 1u) << "the grenade is a projectile of its own";
    EXPECT_EQ(f.rig.selector->grenade, before - 1);
    // The Projectile disappears when the grenade bursts, so a count of zero marks that moment, and
    // one explosionForce object must be left in its place.
    ASSERT_TRUE(f.world.stepUntil([&] { return f.guidedInFlight() == 0; }, 4));
    EXPECT_EQ(f.engine().findObjectsOfType<explosionForce>().size(), 1u);
}
