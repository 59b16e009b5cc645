// Collision and trigger callbacks: once per pair, in order, on both objects,
// and safe when a callback destroys or changes things.
#include "tests/platform/physics/PhysicsFixture.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

// Tests of collision and trigger callbacks and of the group masks that filter them. Components on
// the objects write what they hear into a shared list of strings such as "Ball collision:Floor",
// and countOf counts exact matches after the world has run for a while. Other components act
// inside a callback, to show that the physics step copes with objects being destroyed, moved to
// another layer or disabled. Each list is declared before its world, so it outlives the components
// that refer to it.
std::size_t countOf(const std::vector<std::string>& log, const std::string& entry) {
    return static_cast<std::size_t>(std::count(log.begin(), log.end(), entry));
}

// Runs a function on its object's first collision.
struct OnHit : Component {
    // Has to be set before the object can touch anything, because calling an empty std::function
    // throws.
    std::function<void(const Collision&)> action;
    // Runs for each enter the object receives, so an object that leaves and lands again runs the
    // action again.
    void onCollisionEnter(const Collision& c) override { action(c); }
};

} // namespace

TEST(Collisions, FirstContactOfAPairFiresOnceOnBothObjects) {
    std::vector<std::string> log;
    TestWorld world;
    auto& ground = floor(world);
    ground.addComponent<ContactLog>(log);
    auto& rb = ball(world, "Ball", {0, 3, 0});
    rb.gameObject().addComponent<ContactLog>(log);
    Collision seen;
    auto& probe = rb.gameObject().addComponent<OnHit>();
    // Copies the collision out, because it is examined only after the world has run.
    probe.action = [&](const Collision& c) { seen = c; };

    world.advance(3); // falls, bounces a little, rests
    EXPECT_EQ(countOf(log, "Ball collision:Floor"), 1u);
    EXPECT_EQ(countOf(log, "Floor collision:Ball"), 1u);
    // Together with the two counts above, this rules out any further entry, such as a second
    // report from a bounce.
    EXPECT_EQ(log.size(), 2u);

    EXPECT_EQ(seen.gameObject, &ground);
    EXPECT_EQ(seen.collider, ground.getComponent<Collider>());
    // The floor has no rigidbody, so the ball is told of a collider and an object but no body.
    EXPECT_EQ(seen.rigidbody, nullptr);
    ASSERT_FALSE(seen.contacts.empty());
    EXPECT_NEAR(seen.contacts[0].point.y, 0, 0.1f);
    EXPECT_GT(seen.contacts[0].normal.y, 0.9f) << "from the floor towards the ball";
    EXPECT_GT(seen.relativeVelocity.y, 3) << "the floor rushing up at the falling ball";

    // Lifted apart and dropped again: a new first contact.
    rb.gameObject().transform().setPosition({0, 2, 0});
    world.advance(2);
    EXPECT_EQ(countOf(log, "Ball collision:Floor"), 2u);
}

TEST(Collisions, DestroyingOrChangingThingsInsideTheCallbackIsSafe) {
    std::vector<std::string> log;
    TestWorld world;
    floor(world).addComponent<ContactLog>(log);
    int explosions = 0;
    for (int i = 0; i < 4; ++i) {
        // The rockets start 2 m apart and differ in height by only 0.01 m, so they land at nearly
        // the same time and their callbacks come close together.
        auto& rb = ball(world, "Rocket" + std::to_string(i), {float(i) * 2, 1.0f + float(i) * 0.01f, 0});
        auto& hit = rb.gameObject().addComponent<OnHit>();
        // Copied into the lambda by value, since this pointer and the references beside it go out
        // of scope at the end of each turn while the callback runs later.
        GameObject* self = &rb.gameObject();
        hit.action = [&, self](const Collision& c) {
            ++explosions;
            // Everything a rocket does on impact: spawn, remove itself, change the other side.
            auto& blast = world.create("Blast");
            blast.transform().setPosition(self->transform().position());
            // Solid and large enough to reach the centre of a neighbouring rocket 2 m away, so
            // colliders appear among contacts still being handled.
            blast.addComponent<SphereCollider>().radius = 2;
            // The result is not needed: the point is that a query can run in the middle of a
            // callback.
            physics(world).overlapSphere(self->transform().position(), 3);
            // The lines below still use self, so the test relies on the object staying usable
            // until the callback has returned.
            world.engine().destroy(*self);
            c.gameObject->setLayer(3);
            self->getComponent<Collider>()->setEnabled(false);
        };
        // Added after OnHit, so that the action has already destroyed the rocket by the time this
        // log would hear of the same hit.
        rb.gameObject().addComponent<ContactLog>(log);
    }
    world.advance(2);
    EXPECT_EQ(explosions, 4) << "each rocket explodes once";
    EXPECT_EQ(world.engine().find("Rocket0"), nullptr);
    EXPECT_EQ(countOf(log, "Rocket0 collision:Floor"), 0u) << "an object removed in the callback hears nothing more";
}

TEST(Collisions, KinematicAndStaticPairsDoNotCollide) {
    std::vector<std::string> log;
    TestWorld world;
    floor(world).addComponent<ContactLog>(log);
    // The box's underside is at 0.4 - 0.5 = -0.1, so it overlaps the floor from the start and a
    // missing callback is not for want of touching.
    auto& mover = box(world, "Mover", {0, 0.4f, 0}, {1, 1, 1});
    mover.addComponent<Rigidbody>().isKinematic = true;
    mover.addComponent<ContactLog>(log);
    world.advance(0.5f);
    EXPECT_TRUE(log.empty());
}

TEST(Triggers, EnterStayExitInOrderWithTheCharacterController) {
    std::vector<std::string> log;
    TestWorld world;
    floor(world);
    auto& volume = box(world, "Volume", {0, 1, 5}, {4, 2, 2}, true);
    volume.addComponent<ContactLog>(log);
    auto& player = world.create("Player");
    auto& controller = player.addComponent<CharacterController>();
    player.addComponent<ContactLog>(log);
    player.transform().setPosition({0, 0.05f, 0});

    struct Walker : Component {
        CharacterController* cc = nullptr;
        // The small downward part keeps the controller on the floor while it walks at 3 m/s along
        // z.
        void onUpdate() override { cc->move(Vec3{0, -0.1f, 3} * time().deltaTime); }
    };
    player.addComponent<Walker>().cc = &controller;
    // The volume spans z = 4 to 6 and the capsule's radius adds 0.5 at each end, giving 3 m of
    // overlap, or 1 s at this speed.
    world.advance(5); // walks 15 m: in at about z = 3.5, out at about z = 6.5

    ASSERT_FALSE(log.empty());
    std::vector<std::string> volumeSide;
    // Keeps the entries that begin with the volume's name, since both objects write to the same
    // list. A match at position 0 is a prefix test.
    for (const auto& e : log)
        if (e.rfind("Volume ", 0) == 0) volumeSide.push_back(e);
    // An enter, at least one stay and an exit. The subtraction of 2 at the end depends on it too.
    ASSERT_GE(volumeSide.size(), 3u);
    EXPECT_EQ(volumeSide.front(), "Volume enter:Player");
    EXPECT_EQ(volumeSide.back(), "Volume exit:Player");
    for (std::size_t i = 1; i + 1 < volumeSide.size(); ++i) EXPECT_EQ(volumeSide[i], "Volume stay:Player");
    // About 1 s inside at 50 steps per second.
    EXPECT_NEAR(double(volumeSide.size()), 50, 12);
    EXPECT_EQ(countOf(log, "Player enter:Volume"), 1u);
    EXPECT_EQ(countOf(log, "Player exit:Volume"), 1u);
    // Taking off the enter and the exit leaves the stays, which both sides must hear equally
    // often.
    EXPECT_EQ(countOf(log, "Player stay:Volume"), volumeSide.size() - 2);
}

TEST(Triggers, BodiesPassThroughTriggersAndTriggersOnABodyMoveWithIt) {
    std::vector<std::string> log;
    TestWorld world;
    auto& volume = box(world, "Volume", {0, 0, 0}, {4, 1, 4}, true);
    volume.addComponent<ContactLog>(log);
    auto& rb = ball(world, "Ball", {0, 3, 0});
    // An enemy-style sensor: a trigger on a child of a kinematic body.
    auto& enemy = box(world, "Enemy", {10, 0, 0}, {1, 2, 1});
    enemy.addComponent<Rigidbody>().isKinematic = true;
    // The sensor has no body of its own and belongs to the one on its parent. The log sits on the
    // parent, so entries arrive under the name Enemy.
    auto& sensor = world.create("Sensor", &enemy.transform());
    sensor.addComponent<SphereCollider>().radius = 3;
    sensor.getComponent<SphereCollider>()->isTrigger = true;
    enemy.addComponent<ContactLog>(log);

    world.advance(2);
    EXPECT_LT(rb.gameObject().transform().position().y, -3) << "a trigger does not hold a body up";
    EXPECT_EQ(countOf(log, "Volume enter:Ball"), 1u);
    EXPECT_EQ(countOf(log, "Volume exit:Ball"), 1u);

    // The ball has been falling for 2 s, so it is stopped and freed from gravity to stay where it
    // is put next.
    rb.setVelocity({0, 0, 0});
    rb.useGravity = false;
    rb.gameObject().transform().setPosition({0, 0, 20});
    // Lets the ball settle in its new place, out of the sensor's reach, before the enemy is moved.
    world.step();
    // The centres are 2 m apart, within the sensor's radius of 3, while the enemy's box ends at z
    // = 18.5, short of the ball.
    enemy.transform().setPosition({0, 0, 18}); // the sensor now reaches the ball
    world.advance(0.2f);
    EXPECT_EQ(countOf(log, "Enemy enter:Ball"), 1u) << "the body's object hears its child's trigger";
    EXPECT_EQ(countOf(log, "Enemy collision:Ball"), 0u) << "not touching its solid part";
}

TEST(Triggers, ReshapingAColliderInsideATriggerIsNotANewEntry) {
    std::vector<std::string> log;
    TestWorld world;
    floor(world);
    box(world, "Volume", {0, 1, 0}, {4, 2, 4}, true).addComponent<ContactLog>(log);
    auto& player = world.create("Player");
    auto& cc = player.addComponent<CharacterController>();
    world.step(5);
    // The later checks mean something only if the player is already inside.
    ASSERT_EQ(countOf(log, "Volume enter:Player"), 1u);
    cc.height = 1; // crouches
    // Height and centre change together to keep the feet in place: the capsule goes from y = 0 to
    // 2 down to 0 to 1, still inside the volume.
    cc.center = {0, 0.5f, 0};
    world.step(5);
    cc.height = 2;
    cc.center = {0, 1, 0};
    world.step(5);
    EXPECT_EQ(countOf(log, "Volume enter:Player"), 1u);
    EXPECT_EQ(countOf(log, "Volume exit:Player"), 0u);
    EXPECT_GT(countOf(log, "Volume stay:Player"), 5u);
}

TEST(Collisions, ChangingLayerInACallbackStopsTheContactAtOnce) {
    TestWorld world;
    floor(world).setLayer(2);
    // Set up before the fall. The ball starts on another layer, so it does land, and only the
    // change in the callback brings this pair into play.
    physics(world).ignoreLayerCollision(2, 5);
    auto& rb = ball(world, "Shell", {0, 1, 0});
    auto& hit = rb.gameObject().addComponent<OnHit>();
    hit.action = [&](const Collision&) { rb.gameObject().setLayer(5); }; // a spent shell leaves the floor's layers
    world.advance(0.6f);
    EXPECT_EQ(rb.gameObject().layer(), 5);
    world.advance(1);
    // It has to fall through the floor it was resting on.
    EXPECT_LT(rb.gameObject().transform().position().y, -1) << "the old contact does not keep holding it up";
}

namespace {

// A wide trigger riding a kinematic body (a soldier's sight) with two
// kinematic boxes inside it: "Plain" and "Player".
struct SightScene {
    // Declared before the world so that it is destroyed after the ContactLog that writes to it.
    std::vector<std::string> log;
    TestWorld world;
    // These three point at components owned by the world and are valid as long as the scene is.
    SphereCollider* sight = nullptr;
    BoxCollider* plain = nullptr;
    BoxCollider* player = nullptr;

    SightScene(CollisionGroups sightMask, CollisionGroups plainGroup) {
        auto& soldier = world.create("Soldier");
        soldier.addComponent<Rigidbody>().isKinematic = true;
        // A child without a body, so it moves with the soldier. The log is on this child, which is
        // why entries begin with "Sight".
        auto& eyes = world.create("Sight", &soldier.transform());
        sight = &eyes.addComponent<SphereCollider>();
        sight->radius = 10;
        sight->isTrigger = true;
        sight->collisionMask = sightMask;
        eyes.addComponent<ContactLog>(log);
        plain = &kinematicBox("Plain", {4, 0, 0});
        plain->collisionGroup = plainGroup;
        player = &kinematicBox("Player", {-4, 0, 0});
        // In two groups at once: a mask holding either bit lets the player through.
        player->collisionGroup = defaultCollisionGroup | 2u;
    }
    BoxCollider& kinematicBox(const std::string& name, Vec3 at) {
        auto& o = box(world, name, at, {1, 1, 1});
        o.addComponent<Rigidbody>().isKinematic = true;
        return *o.getComponent<BoxCollider>();
    }
    // Who the sight saw come in since the last call, in name order.
    std::vector<std::string> entered() {
        // Five frames of 1/60 s are about 0.08 s, enough for several physics steps of 0.02 s.
        world.step(5);
        std::vector<std::string> names;
        for (const auto& e : log)
            if (e.rfind("Sight enter:", 0) == 0) names.push_back(e.substr(12));
        // Sorted because the order in which the boxes are reported is not what is being tested.
        std::sort(names.begin(), names.end());
        // Emptied so that the next call, or a check on the log, sees only newer entries.
        log.clear();
        return names;
    }
};

using Names = std::vector<std::string>;

} // namespace

TEST(CollisionGroups, ATriggerMeetsOnlyTheGroupsItsMaskNames) {
    struct Case {
        const char* what;
        CollisionGroups sightMask, plainGroup;
        Names entered;
    };
    const Case cases[] = {
        {"every group", allCollisionGroups, defaultCollisionGroup, {"Plain", "Player"}},
        {"the player's group alone", 2u, defaultCollisionGroup, {"Player"}},
        {"the player's group, which the plain box joins", 2u, defaultCollisionGroup | 2u, {"Plain", "Player"}},
        {"no group", 0, defaultCollisionGroup, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, so nothing is already inside the sight when its mask first
        // applies.
        SightScene scene(c.sightMask, c.plainGroup);
        EXPECT_EQ(scene.entered(), c.entered);
    }
    // Scene queries do not look at groups: a ray that asks for triggers still finds the sight.
    SightScene scene(2u, defaultCollisionGroup);
    // Called only to run the world, so that the colliders are in place for the ray.
    scene.entered();
    // The ray falls along x = 0. The boxes are 4 m to either side and the soldier has no collider,
    // which leaves the sight as the one thing to hit.
    const auto hit = physics(scene.world).raycast({0, 20, 0}, {0, -1, 0}, 30, allLayers, QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, scene.sight);
}

TEST(CollisionGroups, AChangedMaskOrGroupTakesEffectAtTheNextStep) {
    SightScene scene(2u, defaultCollisionGroup);
    // Also empties the log, so the counts below begin after this first entry.
    EXPECT_EQ(scene.entered(), (Names{"Player"}));
    // Reads the log anew at each call, so it can be used again after the log is cleared.
    const auto seen = [&scene](const std::string& entry) { return countOf(scene.log, "Sight " + entry); };
    scene.sight->collisionMask = allCollisionGroups;
    scene.world.step(5);
    EXPECT_EQ(seen("enter:Plain"), 1u);
    EXPECT_EQ(seen("enter:Player") + seen("exit:Player"), 0u) << "the player stays in";
    scene.log.clear();
    scene.plain->collisionGroup = 4u;
    // Plain's group 4 and the mask 2 share no bit, so the pair is dropped, while the player still
    // has bit 2.
    scene.sight->collisionMask = 2u;
    scene.world.step(5);
    EXPECT_EQ(seen("exit:Plain"), 1u) << "filtered out, it leaves";
    // The change applies before the next report: the sight hears the exit without one more stay.
    EXPECT_EQ(seen("stay:Plain"), 0u);
    EXPECT_EQ(seen("exit:Player"), 0u);
}
