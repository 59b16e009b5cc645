// The rocket launcher in a real level, one rocket in the tube: what the HUD
// says about the next rocket is what a press does, a press during the wait
// clicks, and with the guided stock spent the first "Shoot" opens the shop.

#include "game/play/GlobalValue.h"
#include "game/play/UIManager.h"
#include "game/player/rocket.h"
#include "game/player/RPG.h"
#include "game/player/weaponselector.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/content/LevelFixture.h"

namespace {

// Starts each test on level 1 with the launcher drawn and ready. The helpers look everything up
// afresh on each call, so their answers follow the world as it steps.
class LauncherReadiness : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        play(1);
        world.advance(1.5f); // drawn and ready
        // A fatal failure in SetUp keeps the test body from running, so the tests may take a ready
        // launcher for granted.
        ASSERT_TRUE(launcher().readyToFire());
    }
    RPG& launcher() { return *GameManager::ins->rpg; }
    std::size_t rocketsInFlight() { return world.engine().findObjectsOfType<rocket>().size(); }
    // A launcher with no ring at all counts as one whose ring is hidden.
    bool ringShown() { return launcher().readyRing && launcher().readyRing->gameObject().activeInHierarchy(); }
    bool crosshairShown() {
        auto* aim = world.engine().find("AIM");
        return aim && aim->activeInHierarchy();
    }
    // This is a running count of the one-shots on the launcher's source, so a test compares it
    // before and after a press instead of expecting a fixed number.
    std::size_t clicks() { return launcher().myAudioSource->oneShotCount(); }
    bool shopOpen() {
        auto* shop = world.engine().find("pnlRockets");
        return shop && shop->activeInHierarchy();
    }
};

// Presses at these times after a launch, through the shot and the reload.
class LauncherPressAfterALaunch : public LauncherReadiness, public testing::WithParamInterface<float> {};

TEST_P(LauncherPressAfterALaunch, TheHudSaysWhatAPressDoes) {
    world.tap("Fire1");
    world.step();
    ASSERT_EQ(rocketsInFlight(), 1u);
    world.advance(GetParam());
    // Both signs must agree: a hidden ring without the crosshair still reads as not ready.
    const bool looksReady = !ringShown() && crosshairShown();
    EXPECT_EQ(looksReady, launcher().readyToFire());
    if (!looksReady) {
        EXPECT_GT(launcher().readyRing->fillAmount(), 0.0f) << "the ring fills with the wait";
    }

    const std::size_t clicksBefore = clicks();
    world.tap("Fire1");
    world.step();
    // The first rocket is still counted here, so a second launch makes two. That holds only while
    // the first one is in flight, even after the longest wait of 2.6.
    const bool fired = rocketsInFlight() == 2u;
    EXPECT_EQ(fired, looksReady) << "a rocket leaves exactly when the HUD shows one ready";
    if (!fired) {
        EXPECT_GT(clicks(), clicksBefore) << "a press during the wait clicks";
    }
}

INSTANTIATE_TEST_SUITE_P(Seconds, LauncherPressAfterALaunch, testing::Values(0.3f, 0.75f, 1.0f, 1.6f, 2.0f, 2.6f),
                         [](const auto& info) {
                             // Test names may not hold a decimal point, so the seconds become
                             // whole milliseconds: 0.75 gives "After750ms".
                             return "After" + std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

TEST_F(LauncherReadiness, TheRingGoesWithTheRocketReady) {
    world.tap("Fire1");
    world.step();
    EXPECT_TRUE(ringShown());
    // Starting below zero lets the first reading pass even when the ring is empty.
    float last = -1;
    ASSERT_TRUE(world.stepUntil(
        [&] {
            if (!ringShown()) return true;
            EXPECT_GE(launcher().readyRing->fillAmount(), last) << "the ring never empties mid-wait";
            last = launcher().readyRing->fillAmount();
            return false;
        },
        5));
    EXPECT_TRUE(launcher().readyToFire());
    EXPECT_TRUE(crosshairShown());
    EXPECT_EQ(UIManager::ins->txtAmmo->text, "1 / 5");
}

TEST_F(LauncherReadiness, DrawnAgainTheRingFillsFromEmpty) {
    auto& selector = *GameManager::ins->WpHandler;
    // Finishing this reload first means a ring seen after the draw cannot be left over from the
    // shot.
    world.tap("Fire1"); // a wait of its own, long over by the next draw
    ASSERT_TRUE(world.stepUntil([&] { return launcher().readyToFire(); }, 5));
    for (int weapon : {0, 1}) { // to the minigun and back
        // The key is pressed only once the selector's own time has passed, so each press is one it
        // can act on.
        ASSERT_TRUE(world.stepUntil([&] { return world.time().time > selector.nextselect; }, 3));
        world.tapKey(engine::Key::E);
        ASSERT_TRUE(world.stepUntil([&] { return selector.drawnWeapon() == weapon; }, 3));
    }
    ASSERT_TRUE(launcher().gameObject().activeInHierarchy());
    world.step();
    EXPECT_TRUE(ringShown()) << "the draw is a wait too";
    // One step after the draw the ring must be under half full; a ring that kept its fill from the
    // finished reload would fail here.
    EXPECT_LT(launcher().readyRing->fillAmount(), 0.5f);
    ASSERT_TRUE(world.stepUntil([&] { return !ringShown(); }, 3));
    EXPECT_TRUE(launcher().readyToFire());
}

// Derived only to reuse the fixture and its float parameter. The tests of the parent suite do not
// run again for it, and it takes its own list of waits.
class LauncherShootAfterTheLastGuided : public LauncherPressAfterALaunch {};

TEST_P(LauncherShootAfterTheLastGuided, TheFirstShootOpensTheShop) {
    // With a single guided rocket in stock, the first "Shoot" spends it and the second one finds
    // none.
    GlobalValue::setSeekerRockets(world.engine(), 1);
    world.tap("Shoot");
    world.step();
    ASSERT_EQ(GlobalValue::SeekerRockets(world.engine()), 0);
    world.advance(GetParam());
    world.tap("Shoot");
    EXPECT_TRUE(shopOpen()) << "whether the launcher is ready or not";
}

INSTANTIATE_TEST_SUITE_P(Seconds, LauncherShootAfterTheLastGuided, testing::Values(0.1f, 1.0f, 2.6f),
                         [](const auto& info) {
                             return "After" + std::to_string(static_cast<int>(info.param * 1000)) + "ms";
                         });

} // namespace
