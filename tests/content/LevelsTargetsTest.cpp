// The targets the levels file lists, as the player meets them: fuel barrels
// that blow up once each and set off their chain, and soldiers on patrol who
// see the player coming and give chase.
#include "content/Content.h"
#include "content/LevelTable.h"
#include "content/LevelTargets.h"
#include "game/enemies/AIController.h"
#include "game/enemies/EnemyStats.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/CharacterController.h"
#include "platform/core/SceneManager.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "tests/content/LevelFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using engine::Vec3;
using testing_support::TestWorld;

// Explosions in the scene, counted by the trees that carry their fireballs.
int explosionsShown(engine::Engine& engine) {
    // A set of roots counts an explosion once however many emitters hang under it. An emitter
    // counts if it is itself named "Fireball" or if its root is named "TargetBlast".
    std::set<engine::GameObject*> roots;
    for (engine::ParticleEmitter* p : engine.findObjectsOfType<engine::ParticleEmitter>()) {
        engine::GameObject& root = p->transform().root().gameObject();
        if (p->gameObject().name() == "Fireball" || root.name() == "TargetBlast") roots.insert(&root);
    }
    return static_cast<int>(roots.size());
}

struct BarrelCase {
    const char* name;
    std::vector<Vec3> barrels; // the first is shot
    int explosions;
};

TEST(LevelsTargets, EachBarrelThatGoesUpShowsOneExplosion) {
    const BarrelCase cases[] = {
        {"a barrel alone", {{0, 0, 0}}, 1},
        {"a chain of three", {{0, 0, 0}, {3, 0, 0}, {6, 0, 0}}, 3},
        {"one too far to catch", {{0, 0, 0}, {30, 0, 0}}, 1},
    };
    for (const BarrelCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        content::registerTargetTemplates(world.engine());
        std::vector<engine::Ref<engine::GameObject>> barrels;
        // Held by Ref because the barrels may be destroyed while the world steps, and the count at
        // the end still has to ask about each of them.
        for (const Vec3& at : c.barrels) barrels.emplace_back(content::barrelTarget(nullptr, world.engine(), at));
        world.step();
        // Only the first barrel is damaged, so the others can go up only through the chain:
        // neighbours 3 apart are expected to catch, one 30 away is not.
        barrels.front()->sendMessage("Damage", 1000.0f, engine::MessageScope::Self, engine::Receiver::NotRequired);
        int most = 0;
        // The predicate never returns true, so the world runs for the full time and the result is
        // ignored. What is kept is the most explosions seen in a single step, so a chain of three
        // passes only if all three show at once.
        world.stepUntil(
            [&] {
                most = std::max(most, explosionsShown(world.engine()));
                return false;
            },
            1.5f);
        EXPECT_EQ(most, c.explosions);
        int gone = 0;
        // A barrel is gone when its Ref has emptied or when its destruction is already pending.
        for (const auto& barrel : barrels) gone += !barrel || barrel->destructionPending();
        EXPECT_EQ(gone, c.explosions) << "each explosion is a barrel gone";
    }
}

class LevelsInPlay : public LevelFixture {};

// Returns a level number counted from 1, or 0 when there is none. Callers must rule out 0 before
// they index the designs with level - 1.
int firstLevelWithAPatrol() {
    for (int i = 0; i < content::levelCount(); ++i)
        for (const content::Soldier& s : content::levelDesigns()[static_cast<std::size_t>(i)].soldiers)
            if (!s.chases) return i + 1;
    return 0;
}

// Distance over the ground: height is left out, so a difference in y between the two points does
// not count.
float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

TEST_F(LevelsInPlay, EachLevelRunsOnItsOwnClockFromItsStart) {
    for (const int level : {1, content::levelCount()}) {
        SCOPED_TRACE(level);
        const content::LevelDesign& design = content::levelDesigns()[static_cast<std::size_t>(level - 1)];
        play(level);
        const GameManager& gm = *GameManager::ins;
        EXPECT_EQ(gm.timeMinMax.x, design.timeMin);
        EXPECT_EQ(gm.timeMinMax.y, design.timeMax);
        EXPECT_LE(gm.myTimer, design.timeMax);
        // Getting past the mission card may take up to 30, hence the margin: with a shortest time
        // of 60, a timer of 45 is still accepted.
        EXPECT_GT(gm.myTimer, design.timeMin - 30) << "drawn from the level's range, give or take the play so far";
        EXPECT_LT(flatDistance(gm.player->transform().position(), design.start.position), 0.5f);
    }
}

int firstLevelWithCheckpoints() {
    for (int i = 0; i < content::levelCount(); ++i)
        if (content::levelDesigns()[static_cast<std::size_t>(i)].checkpoints.size() >= 2) return i + 1;
    return 0;
}

TEST_F(LevelsInPlay, ThePlayerMeetsTheCheckpointsInOrder) {
    const int level = firstLevelWithCheckpoints();
    ASSERT_GT(level, 0);
    const auto& points = content::levelDesigns()[static_cast<std::size_t>(level - 1)].checkpoints;
    play(level);
    GameManager& gm = *GameManager::ins;
    // Keeps the clock far from running out while the test is under way.
    gm.myTimer = 1000;
    auto* first = world.engine().find("Checkpoint 1");
    ASSERT_NE(first, nullptr);
    // Taken while the checkpoint is active, so the wait below can ask this same object whether it
    // has switched off, without finding it by name again.
    const engine::Ref<engine::GameObject> firstRef(*first);
    EXPECT_EQ(world.engine().find("Checkpoint 2"), nullptr) << "the second waits for the first";

    auto* body = gm.player->getComponent<engine::CharacterController>();
    ASSERT_NE(body, nullptr);
    const Vec3 to = points[0] - gm.player->transform().position();
    // Covers the whole way in one move, with y at 0 so that the player is not lifted or sunk: from
    // z -14 to a checkpoint at z -4 it is a move of 10 along z.
    body->move(Vec3{to.x, 0, to.z});
    ASSERT_TRUE(world.stepUntil([&] { return !firstRef->activeSelf(); }, 2)) << "reached, the first switches off";
    EXPECT_NE(world.engine().find("Checkpoint 2"), nullptr) << "and hands over to the second";
}

TEST_F(LevelsInPlay, ASoldierOnPatrolSeesThePlayerAndGivesChase) {
    const int level = firstLevelWithAPatrol();
    ASSERT_GT(level, 0) << "some level has a soldier on patrol";
    play(level);
    GameManager& gm = *GameManager::ins;
    gm.myTimer = 1000;
    AIController* patrol = nullptr;
    // Patrolling soldiers are the ones whose foolHardy is false; with several of them, the last
    // one found is used.
    for (AIController* ai : world.engine().findObjectsOfType<AIController>())
        if (!ai->foolHardy) patrol = ai;
    ASSERT_NE(patrol, nullptr);
    const engine::Ref<AIController> soldier(*patrol);

    world.advance(1);
    // A copy, so the distances below are all measured from the spot where the player stood at this
    // moment.
    const Vec3 player = gm.player->transform().position();
    ASSERT_TRUE(soldier);
    EXPECT_GT(flatDistance(soldier->transform().position(), player), content::soldierSightRange);
    EXPECT_FALSE(soldier->detected()) << "the player is out of sight across the field";

    // Walked into view, a little way in front of the wall.
    auto* agent = soldier->gameObject().getComponent<engine::NavMeshAgent>();
    // The offset puts the soldier just inside sight range. If the range were 30, he would stand 4
    // across and 24 ahead, about 24.3 away.
    ASSERT_TRUE(agent->warp(Vec3{player.x + 4, 0, player.z + content::soldierSightRange - 6}));
    ASSERT_TRUE(world.stepUntil([&] { return soldier && soldier->detected(); }, 3))
        << "the sensor passes the player on";
    const float seen = flatDistance(soldier->transform().position(), player);
    world.advance(3);
    ASSERT_TRUE(soldier);
    // He must have closed more than 2 since he was noticed: seen from 24, he has to be nearer than
    // 22 by now.
    EXPECT_LT(flatDistance(soldier->transform().position(), player), seen - 2) << "and it comes for the player";
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
}

} // namespace
