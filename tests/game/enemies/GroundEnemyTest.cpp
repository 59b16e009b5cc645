// Ground enemies on the real navigation mesh: chase, attack and cool-down,
// detection, patrol points and the small meshes.
#include "game/enemies/AIController.h"
#include "platform/anim/Animator.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/play/PlayLevelScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Length of one simulated frame in seconds, used as the tolerance for times that can only be read
// once per frame.
constexpr float frame = TestWorld::frameSeconds;

GameObject& block(TestWorld& world, const std::string& name, Vec3 centre, Vec3 size) {
    auto& o = world.create(name);
    o.transform().setPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
}

// Borrowed pointers to one enemy's parts; the world holds the objects. Once a component is
// destroyed its pointer here must not be used, but at() goes through the object and keeps working.
struct Soldier {
    GameObject* object = nullptr;
    AIController* ai = nullptr;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* anim = nullptr;
    Vec3 at() const { return object->transform().position(); }
};

// Assembles the enemy while inactive, so that the controller wakes with its agent, animator and
// settings in place. The stopping distance of 2 and run speed of 4 are what the range and speed
// checks below rely on. With foolHardy set it goes for the player unprompted; otherwise it has to
// detect the player first.
Soldier soldier(TestWorld& world, Vec3 at, bool foolHardy, float attackDelay = 0.5f) {
    Soldier s;
    auto& o = world.create("Soldier");
    o.setActive(false);
    o.setTag("Enemy");
    o.transform().setPosition(at);
    o.addComponent<engine::CapsuleCollider>();
    o.addComponent<engine::Rigidbody>().isKinematic = true;
    s.agent = &o.addComponent<engine::NavMeshAgent>();
    s.agent->stoppingDistance = 2;
    s.anim = &o.addComponent<engine::Animator>();
    s.ai = &o.addComponent<AIController>();
    s.ai->foolHardy = foolHardy;
    s.ai->attackDelay = attackDelay;
    s.ai->runSpeed = 4;
    o.setActive(true);
    s.object = &o;
    return s;
}

// Leaves height out, so a difference in pivot height between enemy and player does not count
// towards the range.
float flatDistance(const Vec3& a, const Vec3& b) { return glm::length(engine::Vec2{a.x - b.x, a.z - b.z}); }

class GroundEnemy : public play_test::PlayLevel {
protected:
    // The level on a 40 m floor, the player standing on it.
    void startOnFloor(Vec3 playerAt) {
        start();
        // The surface is at y = 0 and reaches 20 m from the origin along x and z. A player put at
        // (100, 0, 100) is therefore off the floor.
        block(world, "Floor", {0, -0.5f, 0}, {40, 1, 40}).setTag("Ground");
        player->transform().setPosition(playerAt);
    }
    // Call it after the blocks are placed, since the mesh is built from the geometry present at
    // that moment. The ASSERT leaves this helper only; the test calling it carries on after a
    // failure.
    void bake() { ASSERT_TRUE(world.engine().system<engine::NavMesh>().bake()); }
};

} // namespace

TEST_F(GroundEnemy, FoolHardyChasesAttacksOnceInRangeThenCoolsDown) {
    startOnFloor({0, 0, 8});
    Soldier s = soldier(world, {0, 0, -8}, true, 0.5f);
    bake();
    world.step(2);
    EXPECT_TRUE(s.anim->GetBool("run")) << "runs at the player from its first frame";
    EXPECT_FLOAT_EQ(s.agent->speed, 4);

    std::vector<float> attacks;
    std::vector<Vec3> standing; // positions between the first attack and the second
    // Closing 16 m down to the stopping distance of 2 takes about 3.5 s at speed 4, and two
    // cool-downs add 3 s, so 12 s is ample. The limit keeps a stuck enemy from hanging the test.
    while (now() < 12 && attacks.size() < 3) {
        world.step();
        // The flag is read once per frame without looking for an edge. A flag held for two frames
        // would give two entries a frame apart and fail the spacing check below.
        if (s.anim->GetBool("attack")) attacks.push_back(now());
        // Collects from the frame of the first attack up to the one before the second, which is
        // exactly the cool-down.
        if (attacks.size() == 1) standing.push_back(s.at());
    }
    ASSERT_EQ(attacks.size(), 3u);
    EXPECT_LE(flatDistance(s.at(), player->transform().position()), 2.1f) << "attacks within the stopping distance";
    for (std::size_t i = 1; i < attacks.size(); ++i)
        EXPECT_NEAR(attacks[i] - attacks[i - 1], 0.5f + 1, 1.5f * frame) << "attackDelay + 1 s apart";
    for (const Vec3& p : standing) EXPECT_LT(glm::length(p - standing.front()), 0.05f) << "stands during the cool-down";
    EXPECT_FALSE(s.anim->GetBool("run"));
}

TEST_F(GroundEnemy, FollowsAPlayerWhoLeavesDuringTheCoolDownWithoutAttacking) {
    startOnFloor({0, 0, 0});
    Soldier s = soldier(world, {0, 0, -4}, true, 2);
    bake();
    ASSERT_TRUE(world.stepUntil([&] { return s.anim->GetBool("attack"); }, 5));
    const float first = now();
    // Lets the attack frame pass before the player moves, so the loop below does not read the
    // first attack as the next one.
    world.step();
    player->transform().setPosition({0, 0, 14});

    bool ran = false;
    float next = -1;
    const Vec3 from = s.at();
    // The cool-down is 2 + 1 = 3 s. The player is now some 16 m from an enemy that has stopped
    // about 2 m short of the origin, so the run takes longer than the cool-down, and 6 s leaves
    // room for both. A next of -1 means no attack yet.
    while (now() < first + 6 && next < 0) {
        world.step();
        // Remembers a run seen in any frame, because the flag is off again by the time the enemy
        // attacks.
        ran = ran || s.anim->GetBool("run");
        if (s.anim->GetBool("attack")) next = now();
    }
    EXPECT_TRUE(ran);
    EXPECT_GT(s.at().z - from.z, 5) << "followed the player";
    ASSERT_GT(next, 0);
    EXPECT_GE(next - first, 2 + 1 - frame) << "no new attack before the cool-down ends";
}

TEST_F(GroundEnemy, DetectsOnlyAPlayerWhoseRootIsNamedPlayer) {
    struct Case {
        const char* root;
        bool throughChild;
        bool detected;
    };
    // The match is exact: lower case, upper case and a trailing space all fail. Passing the child
    // "Head" gives the same answer as passing its root, so the name is looked up at the top of the
    // hierarchy.
    const Case cases[] = {
        {"Player", false, true},   {"Player", true, true},  {"player", false, false},
        {"Player ", false, false}, {"PLAYER", true, false},
    };
    startOnFloor({0, 0, 8});
    bake();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.root + "'" + (c.throughChild ? " via a child" : ""));
        Soldier s = soldier(world, {0, 0, -8}, false);
        auto& root = world.create(c.root);
        root.transform().setPosition({3, 0, 3});
        auto& part = world.create("Head", &root.transform());
        part.transform().setLocalPosition({0, 1.6f, 0});
        s.ai->PassTransform(c.throughChild ? part.transform() : root.transform());
        // Read straight after the call with no frame in between, so detection has to happen inside
        // PassTransform.
        EXPECT_EQ(s.ai->detected(), c.detected);
    }
    // An object named "Player" under another root is not the player.
    Soldier s = soldier(world, {0, 0, -8}, false);
    auto& rig = world.create("Rig");
    world.create("Player", &rig.transform());
    // The object passed is itself named "Player", but its root is "Rig". Checking the object's own
    // name instead of the root's would wrongly pass here.
    s.ai->PassTransform(rig.transform().child(0));
    EXPECT_FALSE(s.ai->detected());
}

TEST_F(GroundEnemy, DetectedEnemyChasesThePlayer) {
    startOnFloor({0, 0, 10});
    Soldier s = soldier(world, {0, 0, -10}, false);
    bake();
    world.step(10);
    // This object only sets off the detection. The distance checked at the end is to the level's
    // own player at z = 10, so the enemy must chase that one and not the transform it was handed.
    auto& root = world.create("Player");
    s.ai->PassTransform(root.transform());
    ASSERT_TRUE(world.stepUntil([&] { return s.anim->GetBool("attack"); }, 10));
    EXPECT_LE(flatDistance(s.at(), player->transform().position()), 2.1f);
}

TEST_F(GroundEnemy, OnAttackSpawnsAtTheAttackPointAndRaisesTheEvent) {
    startOnFloor({0, 0, 8});
    int shots = 0;
    world.engine().resources().add<engine::Template>(
        "Shot", std::make_shared<engine::Template>(engine::Template{[&](GameObject&) { ++shots; }}));
    Soldier s = soldier(world, {0, 0, -8}, false);
    // A child of the soldier, whose feet are at y = 0, so the local height of 1.5 is also the
    // world height expected of the shot.
    auto& muzzle = world.create("Muzzle", &s.object->transform());
    muzzle.transform().setLocalPosition({0, 1.5f, 0.5f});
    s.ai->attackPoint = muzzle;
    s.ai->attackPrefab = "Shot";
    int raised = 0;
    s.ai->attackEvent.add([&] { ++raised; });
    // Called directly, with no frame run, so one call must produce exactly one shot and one raised
    // event by itself.
    s.ai->OnAttack();
    EXPECT_EQ(shots, 1);
    EXPECT_EQ(raised, 1);
    GameObject* shot = world.engine().find("Shot");
    ASSERT_NE(shot, nullptr);
    // The shot is free of the muzzle; as a child it would be dragged along when the soldier moves
    // or turns.
    EXPECT_EQ(shot->transform().parent(), nullptr);
    EXPECT_NEAR(shot->transform().position().y, 1.5f, 1e-4);
}

// The floor, with a raised platform out of reach: its points make partial
// paths, which must never become patrol points.
TEST_F(GroundEnemy, PatrolNeverTakesAPointItCannotReach) {
    startOnFloor({100, 0, 100});
    // The top is at y = 3 and covers x and z from 4 to 16, a large enough share of the floor for
    // random points to land on it regularly.
    block(world, "Platform", {10, 1.5f, 10}, {12, 3, 12});
    Soldier s = soldier(world, {-10, 0, -10}, false);
    s.agent->stoppingDistance = 0.5f;
    s.ai->attackDelay = 0;
    bake();
    world.step();
    auto& mesh = world.engine().system<engine::NavMesh>();
    std::vector<Vec3> chosen;
    Vec3 last = s.ai->patrolPoint();
    while (now() < 200 && chosen.size() < 40) {
        world.step();
        // The controller announces no new point, so a change is found by comparing once per frame.
        // The path is then checked from where the enemy stands in that same frame.
        if (s.ai->patrolPoint() != last) {
            last = s.ai->patrolPoint();
            chosen.push_back(last);
            EXPECT_NE(mesh.calculatePath(s.at(), last).status, engine::NavMeshPathStatus::Partial);
        }
    }
    EXPECT_GE(chosen.size(), 10u) << "it kept patrolling";
    // Guards the test itself: if no drawn point had ever been refused, the absence of partial
    // paths above would prove nothing.
    EXPECT_GT(world.log().count("Not Reachable"), 0u) << "points on the platform were drawn and refused";
    EXPECT_FALSE(s.ai->detected());
}

// An enemy on a small ledge over a wide floor full of pillars: nearly every
// point drawn lies out of reach. A frame draws a bounded number of points;
// when none is reachable the enemy keeps its point and draws again later.
TEST_F(GroundEnemy, PatrolDrawsABoundedNumberOfPointsPerFrame) {
    startOnFloor({100, 0, 100});
    for (int x = -3; x <= 3; ++x)
        for (int z = -3; z <= 3; ++z) block(world, "Pillar", {x * 5.0f, 1, z * 5.0f}, {1.2f, 2, 1.2f});
    // The top is at 4 + 0.2 = 4.2, the height at which the soldier starts, and at 3.2 m a side it
    // is tiny next to the 40 m floor.
    block(world, "Ledge", {15, 4, 15}, {3.2f, 0.4f, 3.2f});
    Soldier s = soldier(world, {15, 4.2f, 15}, false);
    s.agent->stoppingDistance = 0.5f;
    s.ai->attackDelay = 0;
    bake();

    int framesWithoutAPoint = 0, pointsTaken = 0;
    for (int i = 0; i < 300; ++i) {
        // Emptied before each step, so the lines counted below belong to a single frame.
        world.log().clear();
        const Vec3 before = s.ai->patrolPoint();
        world.step();
        int checks = 0, refused = 0;
        for (const std::string& line : world.log().lines()) {
            // A check logs one of two exact texts. This sum counts both and the next only the
            // refusals, so checks > refused means that a point was accepted. Changing either log
            // text breaks the count.
            checks += line == "Reachable" || line == "Not Reachable";
            refused += line == "Not Reachable";
        }
        ASSERT_LE(checks, 30) << "frame " << i;
        // Thirty refusals mean that the whole allowance of the frame was spent without success.
        // The old point must then survive, not be replaced by the last one refused.
        if (refused == 30) {
            ++framesWithoutAPoint;
            EXPECT_EQ(s.ai->patrolPoint(), before) << "keeps its point";
        }
        pointsTaken += checks > refused;
    }
    EXPECT_GT(framesWithoutAPoint, 0);
    EXPECT_GT(pointsTaken, 0) << "tries again and finds one";
}

// The agent and the animator are components of their own: either can be
// removed while the enemy goes on, and the enemy does what is left to it.
TEST_F(GroundEnemy, GoesOnWhenItsAgentOrAnimatorIsRemoved) {
    startOnFloor({0, 0, 8});
    Soldier withoutAgent = soldier(world, {-4, 0, -8}, true);
    Soldier withoutAnimator = soldier(world, {4, 0, -8}, true);
    bake();
    world.step(2);
    world.engine().destroy(*withoutAgent.agent);
    world.engine().destroy(*withoutAnimator.anim);
    // One frame for the removals to take effect before the reference positions are taken, so the
    // second measured below runs entirely without the parts.
    world.step();
    const Vec3 stopped = withoutAgent.at(), running = withoutAnimator.at();
    world.advance(1);
    EXPECT_LT(glm::length(withoutAgent.at() - stopped), 0.01f) << "no agent, no move";
    // At a run speed of 4 it should cover about 4 m in that second; the limit of 1 leaves room for
    // getting up to speed.
    EXPECT_GT(glm::length(withoutAnimator.at() - running), 1) << "still runs at the player";
}

TEST_F(GroundEnemy, RandomLocationOnATinyMeshIsItsOwnPosition) {
    start();
    auto& mesh = world.engine().system<engine::NavMesh>();
    Soldier s = soldier(world, {3, 0, 4}, false);
    world.step();

    EXPECT_TRUE(mesh.triangulation().indices.empty()) << "no mesh at all";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.ai->GetRandomLocation(), s.at());

    // One triangle: nothing past the first triangle to draw from.
    ASSERT_TRUE(mesh.bake({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, {0, 2, 1}));
    ASSERT_EQ(mesh.triangulation().indices.size(), 3u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(s.ai->GetRandomLocation(), s.at());

    // Two triangles: points come from the mesh again.
    ASSERT_TRUE(mesh.bake({{-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}}, {0, 2, 1, 0, 3, 2}));
    ASSERT_EQ(mesh.triangulation().indices.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        const Vec3 p = s.ai->GetRandomLocation();
        EXPECT_LE(std::abs(p.x), 4.01f);
        EXPECT_LE(std::abs(p.z), 4.01f);
        // The enemy's own position is the fallback for a mesh too small to draw from, so getting
        // it here would mean that the mesh was not used.
        EXPECT_NE(p, s.at());
    }
}

TEST_F(GroundEnemy, RandomPointSnapsToTheMeshOrGivesTheOrigin) {
    startOnFloor({100, 0, 100});
    Soldier s = soldier(world, {0, 0, 0}, false);
    bake();
    // Fills all three components with 9, a value neither call should give, so a result that was
    // left unwritten would be noticed.
    Vec3 result{9};
    const Vec3 on = s.ai->GetRandomPoint({5, 0, 5}, 2, result);
    EXPECT_EQ(on, result);
    EXPECT_NEAR(on.y, 0, 0.3f);
    EXPECT_LT(flatDistance(on, {5, 0, 5}), 2.01f + 1);
    // Nothing lies within 2 m of a point 50 m up. Both the return value and the out parameter
    // become the origin, so the 9s or the earlier hit must not linger.
    const Vec3 off = s.ai->GetRandomPoint({0, 50, 0}, 2, result);
    EXPECT_EQ(off, Vec3(0));
    EXPECT_EQ(result, Vec3(0));
}
