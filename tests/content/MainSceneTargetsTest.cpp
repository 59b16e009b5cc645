// "MainScene" with its targets: every level is won by destroying what it
// lists, and the first is lost when the bombers wreck the base.
#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/enemies/AIController.h"
#include "game/enemies/CameraShake.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneBomb.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "tests/content/LevelFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

// Runs levels to their end from the targets' side, without aiming or shooting: damage is sent
// straight to the targets, or the level is left to run by itself. The fixture's play() starts a
// level, the tests then read the living objects and GameManager's counters, and step the world
// until an end panel or a shot appears. The counters, the cash and the scene are compared with the
// level table, so a change to the table changes what is expected here too.
class MainSceneTargets : public LevelFixture {
protected:
    std::vector<EnemyStats*> targets() { return world.engine().findObjectsOfType<EnemyStats>(); }
    int cash() { return GlobalValue::Cash(world.engine()); }
};

} // namespace

TEST_F(MainSceneTargets, EveryLevelIsWonByDestroyingItsTargets) {
    for (int level = 1; level <= content::levelCount(); ++level) {
        SCOPED_TRACE(level);
        // The table starts at 0 and levels at 1, so level 1 reads entry 0.
        const content::LevelDesign& design = content::levelDesigns()[static_cast<std::size_t>(level - 1)];
        // One world plays all the levels and the cash carries over between them, so the reward is
        // measured as a difference from here.
        const int cashBefore = cash();
        play(level);
        GameManager& gm = *GameManager::ins;
        const auto alive = targets();
        ASSERT_EQ(static_cast<int>(alive.size()), design.targets()) << "one health per listed target";
        EXPECT_EQ(gm.countRemainingTargets, design.targets());
        int planes = 0, soldiers = 0;
        for (EnemyStats* t : alive) {
            // A comparison adds 1 when the component is there and 0 when it is not, which counts
            // aircraft and soldiers in one pass.
            planes += t->gameObject().getComponent<PlaneCntrl>() != nullptr;
            soldiers += t->gameObject().getComponent<AIController>() != nullptr;
        }
        EXPECT_EQ(planes, design.aircraftCount());
        EXPECT_EQ(soldiers, design.soldierCount());

        // A barrel's blast may take its neighbours in the chain with it.
        std::vector<engine::Ref<EnemyStats>> standing(alive.begin(), alive.end());
        for (auto& t : standing) {
            // Passes over targets that an earlier blast took: the reference is empty, the object
            // is waiting to be destroyed, or its health is used up. Damaging one of these would
            // not lower the count, and the check below would fail.
            if (!t || t->gameObject().destructionPending() || t->Health <= 0) continue;
            const int before = gm.countRemainingTargets;
            t->gameObject().sendMessage("Damage", 1000.0f, engine::MessageScope::Upwards,
                                        engine::Receiver::NotRequired);
            // Checked before the next step, so the count must fall while the damage message is
            // handled. Less than, not exactly one less, because a blast can take several targets
            // at once.
            EXPECT_LT(gm.countRemainingTargets, before);
            world.step();
        }
        EXPECT_EQ(gm.countRemainingTargets, 0);
        EXPECT_TRUE(GameManager::levelUpInProgress);
        ASSERT_TRUE(
            world.stepUntil([&] { return world.engine().find("pnlSuccess") || world.engine().find("pnlRate"); }, 10))
            << "the success panel";
        // The reward is paid per target: a level with 3 targets must add 3 times cashPerTarget, no
        // matter how they were destroyed.
        EXPECT_EQ(cash(), cashBefore + design.targets() * GameManager::cashPerTarget);
        EXPECT_FALSE(GameManager::levelFailInProgress);
    }
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
}

TEST_F(MainSceneTargets, BombsOnTheBaseLoseTheFirstLevel) {
    play(1);
    GameManager& gm = *GameManager::ins;
    // Far longer than the 300 seconds the wait below allows.
    gm.myTimer = 1000; // the bombers, not the clock, end this one
    ASSERT_NE(CameraShake::ins, nullptr);
    const float fullHealth = gm.baseHealth;
    int bombsSeen = 0;
    bool shook = false;
    std::vector<float> healthSteps;
    float lastHealth = fullHealth;
    const bool lost = world.stepUntil(
        [&] {
            // Keeps the highest number of bombs seen in a frame, since bombs come and go and none
            // need be left when the level is lost.
            bombsSeen = std::max(bombsSeen, static_cast<int>(world.engine().findObjectsOfType<PlaneBomb>().size()));
            shook = shook || CameraShake::ins->shakeDuration > 0;
            // Records how much health went since the last change: a fall from 100 to 80 is stored
            // as 20.
            if (gm.baseHealth != lastHealth)
                healthSteps.push_back(lastHealth - gm.baseHealth), lastHealth = gm.baseHealth;
            return GameManager::levelFailInProgress;
        },
        300);
    ASSERT_TRUE(lost);
    EXPECT_EQ(gm.baseHealth, 0);
    EXPECT_GT(bombsSeen, 0);
    EXPECT_TRUE(shook) << "each bomb shakes the camera";
    ASSERT_GE(healthSteps.size(), 2u);
    // Leaves out the last step, which may be cut short because health ends at exactly 0. With
    // three steps, only the first two are held to the damage range.
    for (std::size_t i = 0; i + 1 < healthSteps.size(); ++i) {
        EXPECT_GE(healthSteps[i], PlaneBomb::minBaseDamage);
        EXPECT_LE(healthSteps[i], PlaneBomb::maxBaseDamage);
    }
    EXPECT_EQ(gm.countRemainingTargets, content::levelDesigns()[0].targets()) << "no bomber was lost to its own bombs";
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().find("pnlFail") != nullptr; }, 10));
    EXPECT_FALSE(GameManager::levelUpInProgress);
}

TEST_F(MainSceneTargets, SoldiersWalkTheFieldTowardsThePlayer) {
    play(8);
    GameManager& gm = *GameManager::ins;
    std::vector<std::pair<AIController*, float>> walkers;
    const engine::Vec3 player = gm.player->transform().position();
    for (AIController* ai : world.engine().findObjectsOfType<AIController>()) {
        const engine::Vec3 at = ai->transform().position();
        // Distance over the ground only, so a difference in height does not count.
        walkers.push_back({ai, glm::length(engine::Vec2{at.x - player.x, at.z - player.z})});
    }
    ASSERT_FALSE(walkers.empty());
    world.advance(8);
    int closer = 0;
    for (auto& [ai, before] : walkers) {
        const engine::Vec3 at = ai->transform().position();
        EXPECT_NEAR(at.y, 0, 0.3f) << "on the field";
        // Only the foolHardy soldiers are expected to close in, and by more than 10 units: from 60
        // to 49 counts, from 60 to 51 does not.
        if (ai->foolHardy) closer += glm::length(engine::Vec2{at.x - player.x, at.z - player.z}) < before - 10;
    }
    EXPECT_GT(closer, 0) << "the bold ones come for the player";
    EXPECT_TRUE(world.stepUntil([&] { return world.engine().find("SoldierShot") != nullptr; }, 30))
        << "and, in range, fire at them";
}
