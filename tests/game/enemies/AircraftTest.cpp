// Aircraft, bombs, wrecks and the camera shake, through real physics.
#include "game/enemies/CameraShake.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneBomb.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/enemies/PlaneCollision.h"
#include "game/enemies/RotateObjectC.h"
#include "platform/anim/WaypointFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/game/play/PlayLevelScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

// Length of one step of the test world, used to work out how much of a timer is left after a known
// number of frames.
constexpr float frame = TestWorld::frameSeconds;

// Scenery and templates shared by the aircraft tests: a ground, the camera
// shake, an explosion that counts itself and a bomb.
struct Airfield {
    TestWorld& world;
    int explosions = 0;
    // Refs rather than pointers, so a test can ask whether a blast still exists before it looks at
    // its position.
    std::vector<engine::Ref<GameObject>> blasts;
    engine::GameObject* camera = nullptr;
    CameraShake* shake = nullptr;

    // Registers the templates under the names that the aircraft and bombs below refer to. The
    // "Boom" template captures this object, so the Airfield must stay alive and in place as long
    // as anything in the world may still explode.
    explicit Airfield(TestWorld& w) : world(w) {
        auto& resources = world.engine().resources();
        resources.add<engine::Template>("Boom",
                                        std::make_shared<engine::Template>(engine::Template{[this](GameObject& root) {
                                            ++explosions;
                                            blasts.emplace_back(root);
                                        }}));
        // The bomb explodes with "Boom" as well, so bomb hits and aircraft deaths add to the same
        // count.
        resources.add<engine::Template>("Bomb",
                                        std::make_shared<engine::Template>(engine::Template{[](GameObject& root) {
                                            root.addComponent<engine::SphereCollider>().radius = 0.3f;
                                            root.addComponent<engine::Rigidbody>();
                                            root.addComponent<PlaneBomb>().explosion = "Boom";
                                        }}));
    }

    // The slab is 1 thick and centred at -0.5 by default, which puts its top at y = 0. Passing
    // another tag gives the same slab as something that is not ground.
    GameObject& ground(const std::string& tag = "Ground", Vec3 at = {0, -0.5f, 0}) {
        auto& g = world.create(tag == "Ground" ? "Ground" : "Roof");
        g.transform().setPosition(at);
        g.addComponent<engine::BoxCollider>().size = {400, 1, 400}; // wrecks are thrown forward
        g.setTag(tag);
        return g;
    }

    // The shake sits on the holder and moves the child camera, so tests measure the camera's local
    // position. At rest that is the offset given here, 1.6 up.
    CameraShake& cameraShake() {
        auto& holder = world.create("CameraHolder");
        camera = &world.create("Camera", &holder.transform());
        camera->transform().setLocalPosition({0, 1.6f, 0});
        auto& s = holder.addComponent<CameraShake>();
        s.camTransform = *camera;
        shake = &s;
        return s;
    }

    // An aircraft as the level builds one: health, a body without gravity, a
    // path, a spin switched off, a crash fuse and the bomb bay below it.
    GameObject& aircraft(Vec3 at, bool withPath = true) {
        auto& plane = world.create("Bomber");
        // Built while inactive and switched on as the last step, so the components start with
        // their path, bomb bay and explosion already set.
        plane.setActive(false);
        plane.setTag("Enemy");
        plane.transform().setPosition(at);
        plane.addComponent<EnemyStats>();
        plane.addComponent<engine::BoxCollider>().size = {4, 1, 4};
        plane.addComponent<engine::Rigidbody>().useGravity = false;
        engine::MeshRenderer::addPart(plane.transform(), "Fuselage", engine::Mesh::box(Vec3{1}),
                                      engine::Material::make(engine::Color{0.5f, 0.5f, 0.5f, 1}));
        // Without a path the aircraft hangs where it was put, since its body has no gravity
        // either.
        if (withPath) {
            auto& path = plane.addComponent<engine::WaypointFollower>();
            path.points = {at, at + Vec3{100, 0, 0}};
            path.speed = 5;
        }
        plane.addComponent<RotateObjectC>().setEnabled(false);
        plane.addComponent<PlaneCollision>().explosion = "Boom";
        // The bay is 2 below the aircraft's centre, so an aircraft at height 20 releases its bomb
        // at 18.
        auto& bay = world.create("BombBay", &plane.transform());
        bay.transform().setLocalPosition({0, -2, 0});
        auto& control = plane.addComponent<PlaneCntrl>();
        control.explosion = "Boom";
        control.destroyedMat = engine::Material::make(engine::Color{0.1f, 0.1f, 0.1f, 1}, false, "burnt");
        control.missilePos = bay;
        control.missilePrefab = "Bomb";
        plane.setActive(true);
        return plane;
    }

    GameObject& bomb(Vec3 at) { return *world.engine().instantiate("Bomb", at, engine::identityRotation()); }
    // Counts the bomb components present in the world, so a bomb that has been destroyed no longer
    // counts.
    int bombs() const { return static_cast<int>(world.engine().findObjectsOfType<PlaneBomb>().size()); }
};

class Aircraft : public play_test::PlayLevel {
protected:
    // The current shake is held in a static, which outlives a test's world. Clearing it keeps one
    // test's shake from standing in the way of the next one's.
    void SetUp() override {
        PlayLevel::SetUp();
        CameraShake::ins = nullptr;
    }
};

} // namespace

TEST_F(Aircraft, DeathMakesTheWreckInOrderBeforeTheCountDrops) {
    // Two targets, so that one kill shows as a drop from 2 to 1 and leaves the level with a
    // target.
    rows[0].targets = 2;
    start();
    Airfield field(world);
    auto& plane = field.aircraft({0, 20, 0});
    plane.transform().setEulerAngles({0, 90, 0}); // heading +X
    // The crate's centre is 3 to the side of an aircraft whose box reaches only 2, and the crate
    // has no gravity, so speed it gains later comes from the blast and not from falling.
    auto& crate = world.create("Crate");
    crate.transform().setPosition({1.5f, 20, 3});
    crate.addComponent<engine::BoxCollider>();
    auto& crateBody = crate.addComponent<engine::Rigidbody>();
    crateBody.useGravity = false;
    world.step(2);

    auto* control = plane.getComponent<PlaneCntrl>();
    auto* path = plane.getComponent<engine::WaypointFollower>();
    auto* body = plane.getComponent<engine::Rigidbody>();
    auto* fuselage = plane.transform().find("Fuselage")->gameObject().getComponent<engine::MeshRenderer>();
    // Listeners write down the state at the moment they are called, which turns the order of the
    // steps into a list that can be compared in one go.
    std::vector<std::string> seen;
    control->onDestroyed.add([&] { seen.push_back("onDestroyed"); });
    // Runs inside the damage message. Whatever it records must already be done by the time the
    // death is announced: the explosion, the stopped path, the burnt material, gravity and spin.
    // The count alone must still be at 2.
    plane.getComponent<EnemyStats>()->Died.connect([&] {
        seen.push_back("explosions=" + std::to_string(field.explosions));
        seen.push_back(std::string("path ") + (path->isMoving() ? "moving" : "stopped"));
        seen.push_back("material=" + fuselage->sharedMaterial->name);
        seen.push_back(std::string("gravity ") + (body->useGravity ? "on" : "off"));
        seen.push_back(std::string("spin ") + (plane.getComponent<RotateObjectC>()->enabled() ? "on" : "off"));
        seen.push_back("count=" + std::to_string(gm->countRemainingTargets));
    });
    plane.sendMessage("Damage", 150.0f, engine::MessageScope::Upwards, engine::Receiver::NotRequired);

    EXPECT_EQ(seen,
              (std::vector<std::string>{"onDestroyed", "explosions=1", "path stopped", "material=burnt", "gravity on",
                                        "spin on", "count=2"}));
    // The count has dropped by the time the message returns, without a step in between.
    EXPECT_EQ(gm->countRemainingTargets, 1);
    ASSERT_TRUE(field.blasts.at(0));
    EXPECT_NEAR(field.blasts[0]->transform().position().y, 20, 1e-3) << "where the aircraft was";
    // Read before the next physics step, so it is the throw itself, untouched by gravity or by
    // contact. That is why the tolerance can be so small.
    const Vec3 thrown = body->velocity();
    EXPECT_NEAR(thrown.x, 30, 1e-3) << "thrown along its own forward";
    EXPECT_NEAR(thrown.z, 0, 1e-3);

    world.step();
    EXPECT_EQ(plane.getComponent<PlaneCntrl>(), nullptr) << "it dies once and stops listening";
    EXPECT_EQ(plane.getComponent<engine::WaypointFollower>(), nullptr);
    world.step(3);
    EXPECT_GT(glm::length(crateBody.velocity()), 0.1f) << "the blast pushes bodies nearby";
    world.advance(1.5f);
    EXPECT_LT(plane.transform().position().y, 15) << "the wreck falls";

    // A second deadly hit on the wreck must neither explode again nor take another target off the
    // count.
    plane.sendMessage("Damage", 150.0f);
    world.step();
    EXPECT_EQ(field.explosions, 1);
    EXPECT_EQ(gm->countRemainingTargets, 1);
}

TEST_F(Aircraft, AKinematicFlightFallsAsAWreck) {
    start();
    Airfield field(world);
    field.ground();
    auto& plane = field.aircraft({0, 20, 0});
    auto* body = plane.getComponent<engine::Rigidbody>();
    // A kinematic body is not moved by gravity or forces, so the death has to clear the flag
    // before the throw and the fall can have an effect.
    body->isKinematic = true;
    world.step(5);
    plane.sendMessage("Damage", 150.0f);
    EXPECT_FALSE(body->isKinematic);
    world.advance(0.5f);
    const Vec3 v = body->velocity();
    // Only the horizontal part is compared with the throw of 30, because the fall adds speed
    // downwards. The tolerance is wider than in the test above since half a second of simulation
    // has passed.
    EXPECT_NEAR(glm::length(engine::Vec2{v.x, v.z}), 30, 1) << "thrown forward";
    EXPECT_LT(v.y, -3) << "and falling";
    EXPECT_LT(plane.transform().position().y, 20);
}

// The death must not depend on there being a path follower to stop.
TEST_F(Aircraft, WithoutAPathTheWreckIsStillMade) {
    start();
    Airfield field(world);
    auto& plane = field.aircraft({0, 20, 0}, false);
    world.step();
    plane.sendMessage("Damage", 500.0f);
    EXPECT_TRUE(plane.getComponent<engine::Rigidbody>()->useGravity);
    EXPECT_EQ(field.explosions, 1);
}

TEST_F(Aircraft, DropsAtMostOneBombUntilReset) {
    start();
    Airfield field(world);
    auto& plane = field.aircraft({0, 20, 0});
    world.step();
    auto* control = plane.getComponent<PlaneCntrl>();
    // Each call releases a bomb only by chance, so it is repeated. At even odds, 40 calls that all
    // fail have a chance of about one in a trillion, so the test does not fail by bad luck.
    for (int i = 0; i < 40; ++i) control->DeployMissile();
    EXPECT_EQ(field.bombs(), 1);
    EXPECT_TRUE(control->deployed());
    GameObject* bomb = world.engine().find("Bomb");
    ASSERT_NE(bomb, nullptr);
    // No step has run since the release, so the bomb has not begun to fall: 20 - 2 = 18.
    EXPECT_NEAR(bomb->transform().position().y, 18, 1e-3) << "released at the bomb bay";

    // Reset allows one more bomb, not an unlimited number. The first still hangs in the world,
    // which makes two.
    control->Reset();
    for (int i = 0; i < 40; ++i) control->DeployMissile();
    EXPECT_EQ(field.bombs(), 2);
}

TEST_F(Aircraft, DeployIsAnEvenChance) {
    start();
    Airfield field(world);
    int released = 0;
    // At even odds 400 tries give 200 releases on average with a standard deviation of 10. The
    // limits of 160 and 240 are four deviations away, so a fair chance very rarely fails here.
    const int tries = 400;
    for (int i = 0; i < tries; ++i) {
        // Each try needs a new aircraft, as one that has released its bomb stays deployed. The
        // aircraft overlap, being 1 apart and 4 wide, but no step runs, so physics never pushes
        // them about.
        auto* control = field.aircraft({float(i), 200, 0}, false).getComponent<PlaneCntrl>();
        control->DeployMissile();
        released += control->deployed();
    }
    EXPECT_GT(released, tries * 4 / 10);
    EXPECT_LT(released, tries * 6 / 10);
}

TEST_F(Aircraft, BombOnTheGroundDamagesTheBaseAndShakesTheCamera) {
    baseHealth = 1000;
    start();
    Airfield field(world);
    field.ground();
    auto& shake = field.cameraShake();
    world.step();
    const Vec3 rest = field.camera->transform().localPosition();

    // Repeated because the damage may fall anywhere in its range, and because each shake has to
    // start from and return to the same rest position.
    for (int drop = 0; drop < 6; ++drop) {
        SCOPED_TRACE(drop);
        const float before = gm->baseHealth;
        const int explosions = field.explosions;
        field.bomb({float(drop), 3, 0});
        // Stops at the end of the very frame in which the bomb hits, which the exact shake time
        // below relies on.
        ASSERT_TRUE(world.stepUntil([&] { return field.explosions > explosions; }, 3));
        const float lost = before - gm->baseHealth;
        EXPECT_GE(lost, PlaneBomb::minBaseDamage);
        EXPECT_LE(lost, PlaneBomb::maxBaseDamage);
        // Set in the physics step, then run down by this frame's update.
        EXPECT_NEAR(shake.shakeDuration, PlaneBomb::shakeSeconds - frame, 1e-4);
        world.step(2);
        EXPECT_EQ(field.bombs(), 0) << "the bomb is gone";
        EXPECT_GT(glm::length(field.camera->transform().localPosition() - rest), 0.0f) << "shaking";
        // Two frames longer than a whole shake, so the shake has surely ended and the camera has
        // had an update to settle.
        world.advance(PlaneBomb::shakeSeconds + 2 * frame);
        // Compared exactly, since an offset left behind by each shake would add up over many
        // bombs.
        EXPECT_EQ(field.camera->transform().localPosition(), rest) << "back at rest";
        EXPECT_EQ(shake.shakeDuration, 0);
    }
}

TEST_F(Aircraft, BombPassesOtherAircraft) {
    start();
    Airfield field(world);
    field.cameraShake();
    // Held still under the bomb, so the bomb meets it rather than the air it left.
    auto& other = field.aircraft({0, 10, 0}, false);
    world.step();
    // The aircraft's top is at 10.5 and the bomb's underside at 10.7, so the bomb falls a gap of
    // 0.2 and meets it almost at once. There is no ground in this test that could set the bomb off
    // instead.
    auto& bomb = field.bomb({0, 11, 0});
    engine::Ref<GameObject> alive(bomb);
    world.advance(0.5f);
    // Shows that the two did meet; without it the checks below would also pass for a bomb that
    // missed.
    EXPECT_LT(other.transform().position().y, 10) << "the bomb reached it and pushed it";
    EXPECT_EQ(field.explosions, 0);
    EXPECT_FLOAT_EQ(gm->baseHealth, baseHealth);
    EXPECT_EQ(CameraShake::ins->shakeDuration, 0);
    EXPECT_TRUE(alive) << "the bomb keeps going";
    EXPECT_FALSE(other.getComponent<EnemyStats>()->isDead());
}

TEST_F(Aircraft, BombTouchingTwoThingsInOneStepActsOnce) {
    baseHealth = 1000;
    start();
    Airfield field(world);
    field.ground();
    auto& crate = world.create("Crate");
    crate.transform().setPosition({0, 0.4f, 0});
    crate.addComponent<engine::BoxCollider>().size = {2, 0.2f, 2};
    world.step();
    field.bomb({0, 0.45f, 0}); // already inside the crate and touching the ground below it
    world.advance(0.5f);
    EXPECT_EQ(field.explosions, 1);
    const float lost = 1000 - gm->baseHealth;
    EXPECT_GE(lost, PlaneBomb::minBaseDamage);
    EXPECT_LE(lost, PlaneBomb::maxBaseDamage);
}

TEST_F(Aircraft, WreckExplodesOnTheGroundOnly) {
    for (const char* tag : {"Ground", "Untagged", "Enemy"}) {
        SCOPED_TRACE(tag);
        start();
        // A new field for each round registers "Boom" anew, so the explosions counted are those of
        // this round alone.
        Airfield field(world);
        field.ground(tag);
        auto& shake = field.cameraShake();
        auto& plane = field.aircraft({0, 4, 0});
        world.step();
        // The reference turns empty when the wreck is destroyed, which is expected only after a
        // crash on the ground. On the other tags the wreck stays.
        engine::Ref<GameObject> wreck(plane);
        plane.sendMessage("Damage", 150.0f);
        world.advance(2);
        const bool ground = std::string(tag) == "Ground";
        EXPECT_EQ(field.explosions, ground ? 2 : 1) << "the death, then the crash";
        EXPECT_EQ(!wreck, ground);
        if (ground) EXPECT_EQ(field.blasts.size(), 2u);
        else EXPECT_EQ(shake.shakeDuration, 0);
    }
}

TEST_F(Aircraft, WreckLandingOnTwoGroundsAtOnceExplodesOnce) {
    start();
    Airfield field(world);
    field.ground();
    field.ground("Ground", {0, -0.4f, 0}); // a second slab, flush with the first
    auto& plane = field.aircraft({0, 3, 0}, false);
    world.step();
    plane.sendMessage("Damage", 150.0f);
    world.advance(2);
    EXPECT_EQ(field.explosions, 2) << "the death, then one crash";
}

TEST(CameraShake, NewRequestReplacesTheTimeLeft) {
    TestWorld world;
    Airfield field(world);
    auto& shake = field.cameraShake();
    shake.decreaseFactor = 2;
    world.step();
    const Vec3 rest = field.camera->transform().localPosition();
    shake.shakeDuration = 1;
    world.advance(0.2f);
    // At twice the rate, 0.2 s uses up 0.4 of the first shake and leaves 0.6. If the longer time
    // were kept, the loop below would run six times as long as expected.
    shake.shakeDuration = 0.1f; // a smaller shake replaces the longer one
    int frames = 0;
    while (shake.shakeDuration > 0) {
        world.step();
        ++frames;
        // The offset may never exceed the shake amount; the small extra allows for rounding.
        EXPECT_LE(glm::length(field.camera->transform().localPosition() - rest), shake.shakeAmount + 1e-4f);
    }
    // A frame either way is allowed, as the time left need not be a whole number of frames.
    EXPECT_NEAR(frames, 0.1f / 2 / frame, 1.01f) << "0.1 s at twice the rate";
    // The camera gets one more update after the time has run out before it must be exactly at
    // rest.
    world.step();
    EXPECT_EQ(field.camera->transform().localPosition(), rest);
}

TEST(CameraShake, RestPositionFollowsTheCameraBetweenShakes) {
    TestWorld world;
    Airfield field(world);
    auto& shake = field.cameraShake();
    world.step();
    field.camera->transform().setLocalPosition({0, 1.0f, 0}); // crouched
    // This step without a shake lets the new height be taken as the rest position. A position
    // remembered only from the start would put the camera back at 1.6.
    world.step();
    shake.shakeDuration = 0.05f;
    world.advance(0.2f);
    EXPECT_EQ(field.camera->transform().localPosition(), Vec3(0, 1.0f, 0));
}

TEST(CameraShake, ASecondOneRemovesItself) {
    TestWorld world;
    Airfield field(world);
    auto& first = field.cameraShake();
    // The first shake has to be in place before the second is created, since the one that comes
    // later is the one to go.
    world.step();
    auto& second = world.create("Other").addComponent<CameraShake>();
    engine::Ref<CameraShake> secondRef(second);
    world.step();
    EXPECT_EQ(CameraShake::ins, &first);
    EXPECT_FALSE(secondRef);
}

// A reloaded gameplay scene brings a new camera shake; the old one is gone.
TEST(CameraShake, TheNextSceneTakesOverAfterAReload) {
    TestWorld world;
    auto& scenes = world.engine().scenes();
    // The recipe runs at each load, so a reload creates a new camera with a new shake.
    scenes.registerScene("Field", [](engine::Engine& e) { e.createObject("Camera").addComponent<CameraShake>(); });
    scenes.registerScene("Menu", [](engine::Engine& e) { e.createObject("Title"); });
    scenes.loadImmediately("Field");
    world.step();
    engine::Ref<CameraShake> first(world.engine().findObjectOfType<CameraShake>());
    ASSERT_TRUE(first);

    scenes.reload();
    world.step(2);
    EXPECT_FALSE(first);
    engine::Ref<CameraShake> second(world.engine().findObjectOfType<CameraShake>());
    // Were the old shake still registered when the new one started, the new one would remove
    // itself as a second and the scene would be left with none.
    ASSERT_TRUE(second) << "the new scene's shake stays";
    EXPECT_EQ(CameraShake::ins, second.get());

    // This scene creates no shake of its own, so the pointer can only become null by being cleared
    // when the old shake goes.
    scenes.load("Menu");
    world.step(2);
    EXPECT_EQ(CameraShake::ins, nullptr) << "no shake left to write through";
}
