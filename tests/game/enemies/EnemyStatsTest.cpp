// Target health: the damage rules, the one death and what it tells the level.
#include "game/enemies/EnemySpawn.h"
#include "game/enemies/EnemyStats.h"
#include "tests/game/play/PlayLevelScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using engine::GameObject;
using testing_support::TestWorld;

namespace {

// Sets the fields while the object is inactive, so activation sees the caller's numbers and not
// the defaults. Activation may already change Health: 20 of 100 comes back as 100, while 150 of
// 100 stays 150. A test that needs a lower starting value has to write Health again afterwards.
EnemyStats& target(TestWorld& world, float health = 100, float maxHealth = 100) {
    auto& object = world.create("Target");
    object.setActive(false);
    auto& stats = object.addComponent<EnemyStats>();
    stats.Health = health;
    stats.MaxHealth = maxHealth;
    object.setActive(true);
    return stats;
}

} // namespace

TEST(EnemyStats, DealFollowsTheDamageRules) {
    struct Case {
        const char* name;
        float health, maxHealth, multiplier;
        bool takingDamage;
        // Dealt in order with no frame between them, so a later hit meets the state the earlier
        // one left. A negative amount heals.
        std::vector<float> hits;
        float expectedHealth;
        bool dead;
    };
    // NaN compares unequal even to itself, which is why the check below asks std::isnan instead of
    // comparing floats.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // With multiplier 2 a hit of 30 takes 60, leaving 40. Health 150 of 100 hit by 10 would be
    // 140, but the clamp to the maximum brings it to 100.
    const Case cases[] = {
        {"plain hit", 100, 100, 1, true, {30}, 70, false},
        {"multiplier 2", 100, 100, 2, true, {30}, 40, false},
        {"multiplier 0 never hurts", 100, 100, 0, true, {30, 1000}, 100, false},
        {"invulnerable ignores damage", 100, 100, 1, false, {30}, 100, false},
        {"invulnerable ignores healing", 100, 100, 1, false, {-30}, 100, false},
        {"negative damage heals up to the maximum", 80, 100, 1, true, {20, -50}, 100, false},
        {"overkill clamps at zero and kills", 100, 100, 1, true, {250}, 0, true},
        {"exactly the health kills", 100, 100, 1, true, {60, 40}, 0, true},
        {"a dead target cannot be healed", 100, 100, 1, true, {100, -50}, 0, true},
        {"health above the maximum is clamped by the first hit", 150, 100, 1, true, {10}, 100, false},
        {"NaN health takes nothing", nan, 100, 1, true, {10}, nan, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        auto& stats = target(world, c.health, c.maxHealth);
        stats.DamageMultiplier = c.multiplier;
        stats.IsTakingDamage = c.takingDamage;
        // The heal case shows why: target() would hand over 100, not 80. From 80 the hits give 80
        // - 20 = 60, then 60 + 50 = 110, clamped to 100.
        stats.Health = c.health; // as the scene left it, past the start-up raise
        int deaths = 0;
        stats.Died.connect([&] { ++deaths; });
        for (float hit : c.hits) stats.Deal(hit);
        if (std::isnan(c.expectedHealth)) EXPECT_TRUE(std::isnan(stats.Health));
        else EXPECT_FLOAT_EQ(stats.Health, c.expectedHealth);
        EXPECT_EQ(stats.isDead(), c.dead);
        // Died is counted rather than flagged, so a second raise would fail the test, for instance
        // on the heal that follows a killing hit.
        EXPECT_EQ(deaths, c.dead ? 1 : 0);
    }
}

TEST(EnemyStats, StartsAtLeastAtFullHealth) {
    TestWorld world;
    // The fields go in as 20 of 100, below the maximum, and come out raised to it. The next line
    // covers the other side, where start-up leaves a surplus alone.
    EXPECT_FLOAT_EQ(target(world, 20, 100).Health, 100);
    EXPECT_FLOAT_EQ(target(world, 150, 100).Health, 150) << "clamped down only by the first hit";
}

TEST(EnemyStats, DamageMessageReachesTheTargetFromAPart) {
    TestWorld world;
    auto& stats = target(world);
    // The wing has no EnemyStats of its own. The message has to climb from it to the parent, where
    // 100 - 25 leaves 75.
    auto& wing = world.create("Wing", &stats.transform());
    wing.sendMessage("Damage", 25.0f, engine::MessageScope::Upwards, engine::Receiver::NotRequired);
    EXPECT_FLOAT_EQ(stats.Health, 75);
    // The literal is an int on purpose: the message carries the type it is given, and the handler
    // must accept both kinds. 75 - 5 leaves 70.
    wing.sendMessage("Damage", 5, engine::MessageScope::Upwards, engine::Receiver::NotRequired);
    EXPECT_FLOAT_EQ(stats.Health, 70) << "an integer amount counts too";
}

TEST(EnemyStats, EachTargetHasItsOwnDiedList) {
    TestWorld world;
    auto& a = target(world);
    auto& b = target(world);
    int heardA = 0, heardB = 0;
    a.Died.connect([&] { ++heardA; });
    b.Died.connect([&] { ++heardB; });
    // Two means that b's listener did not land in a's list. A list shared by both targets would
    // hold at least three.
    EXPECT_EQ(a.Died.listenerCount(), 2u) << "the shared empty handler and ours";
    a.Deal(100);
    EXPECT_EQ(heardA, 1);
    EXPECT_EQ(heardB, 0);
}

TEST(EnemyStats, ListenerLeavingWhileDiedIsRaisedIsSafe) {
    TestWorld world;
    auto& stats = target(world);
    std::vector<std::string> heard;
    // Declared ahead of connect so that the lambda can capture it by reference. It is filled when
    // connect returns, well before Deal runs the listener that uses it.
    engine::Connection first;
    first = stats.Died.connect([&] {
        heard.push_back("wreck");
        first.disconnect(); // a wreck stops listening as it is made
    });
    stats.Died.connect([&] { heard.push_back("after"); });
    // The first listener removes itself while the signal is still going through its listeners. The
    // second must still be reached, and in the order of connection.
    stats.Deal(100);
    EXPECT_EQ(heard, (std::vector<std::string>{"wreck", "after"}));
}

TEST(EnemyStats, DeathWithoutALevelControllerOnlyRaisesDied) {
    TestWorld world;
    // A precondition, not a result: the pointer is static, so the test stops here if a manager
    // exists, since the death would then take the other path.
    ASSERT_EQ(GameManager::ins, nullptr);
    auto& stats = target(world);
    int heard = 0;
    stats.Died.connect([&] { ++heard; });
    stats.Deal(500);
    // Runs a frame after the death, so an error logged by later work would also show up in the log
    // check.
    world.step();
    EXPECT_EQ(heard, 1);
    EXPECT_TRUE(world.log().errors().empty());
}

class EnemyStatsInLevel : public play_test::PlayLevel {};

TEST_F(EnemyStatsInLevel, DeathIsMarkedThenHeardThenCounted) {
    // Set before start(), because the remaining count the manager works with comes from this row.
    rows[0].targets = 3;
    start();
    auto& stats = target(world);
    std::vector<std::string> order;
    stats.Died.connect([&] {
        // The text is built inside the listener, so it freezes the state at the moment Died is
        // raised. Health is already 0 and isDead() true, yet the count still reads 3; it drops to
        // 2 once the listeners have run.
        order.push_back(std::string("dead=") + (stats.isDead() ? "yes" : "no") + " health=" +
                        std::to_string(int(stats.Health)) + " count=" + std::to_string(gm->countRemainingTargets));
    });
    stats.Deal(100);
    EXPECT_EQ(order, (std::vector<std::string>{"dead=yes health=0 count=3"}));
    EXPECT_EQ(gm->countRemainingTargets, 2);
}

TEST_F(EnemyStatsInLevel, TwoKillingHitsInOneFrameDieOnceAndCountOnce) {
    rows[0].targets = 2;
    start();
    auto& stats = target(world);
    int deaths = 0;
    stats.Died.connect([&] { ++deaths; });
    // Both hits are sent before the next frame, and either one alone would kill. If the second
    // were counted too, the remaining targets would go 2, 1, 0 and the level would be won with one
    // target alive.
    stats.gameObject().sendMessage("Damage", 150.0f);
    stats.gameObject().sendMessage("Damage", 150.0f);
    world.step();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(gm->countRemainingTargets, 1);
    EXPECT_FALSE(GameManager::levelUpInProgress);
}

TEST_F(EnemyStatsInLevel, LastTargetWinsTheLevelAndLaterDeathsEndItNoFurther) {
    rows[0].targets = 1;
    start();
    auto& last = target(world);
    auto& extra = target(world);
    // Taken before the killing hit, so the delay checked below is measured from the death itself.
    const float died = now();
    last.Deal(100);
    EXPECT_EQ(gm->countRemainingTargets, 0);
    EXPECT_TRUE(GameManager::levelUpInProgress);
    // The level is already won at this point. The count goes from 0 to -1, so code reading it
    // cannot assume that it stops at zero.
    extra.Deal(100);
    EXPECT_EQ(gm->countRemainingTargets, -1) << "a death with the count at zero still counts";

    ASSERT_TRUE(world.stepUntil([&] { return count("EventLevelUp") > 0; }, 10));
    EXPECT_NEAR(firstAt("EventLevelUp") - died, 5 + GameManager::successPanelDelay, 0.05)
        << "the success sequence runs with its 5 s delay";
    // Keeps the level running past the first event, so that a second win, or a loss caused by the
    // extra death, would have time to appear in the counts.
    advanceGame(3);
    EXPECT_EQ(count("EventLevelUp"), 1);
    EXPECT_EQ(count("EventGameOver"), 0);
}

TEST(EnemySpawn, PlacesItsTemplateWhereItStands) {
    TestWorld world;
    int built = 0;
    // The registered name is the link: prefabToSpawn holds the same "Tank". The function runs once
    // per copy made, which is what built counts.
    world.engine().resources().add<engine::Template>(
        "Tank", std::make_shared<engine::Template>(engine::Template{[&](GameObject& root) {
            ++built;
            root.addComponent<EnemyStats>();
        }}));
    auto& holder = world.create("Holder");
    holder.transform().setPosition({5, 0, 5});
    auto& spawner = world.create("Spawner", &holder.transform());
    // Kept inactive until the pose and the template name are set, because the spawn is tied to the
    // spawner's creation and would otherwise miss them.
    spawner.setActive(false);
    spawner.transform().setLocalPosition({1, 2, 3});
    spawner.transform().setEulerAngles({0, 90, 0});
    spawner.addComponent<EnemySpawn>().prefabToSpawn = "Tank";
    spawner.setActive(true);
    // Several frames, so that a spawner repeating itself each frame would push built above 1.
    world.step(3);

    ASSERT_EQ(built, 1) << "once, when the spawner is created";
    GameObject* tank = world.engine().find("Tank");
    ASSERT_NE(tank, nullptr);
    // The copy hangs under neither spawner nor holder, so it must carry the world pose: (5, 0, 5)
    // plus the local (1, 2, 3) gives (6, 2, 8).
    EXPECT_EQ(tank->transform().parent(), nullptr);
    const engine::Vec3 at = tank->transform().position();
    EXPECT_NEAR(at.x, 6, 1e-4);
    EXPECT_NEAR(at.y, 2, 1e-4);
    EXPECT_NEAR(at.z, 8, 1e-4);
    EXPECT_NEAR(tank->transform().eulerAngles().y, 90, 1e-3);
}

TEST(EnemySpawn, WithoutATemplateSpawnsNothing) {
    TestWorld world;
    const std::size_t before = world.engine().objectCount();
    world.create("Spawner").addComponent<EnemySpawn>();
    world.step();
    // The one extra object is the spawner itself. An empty template name adds nothing and logs no
    // error.
    EXPECT_EQ(world.engine().objectCount(), before + 1);
    EXPECT_TRUE(world.log().errors().empty());
}
