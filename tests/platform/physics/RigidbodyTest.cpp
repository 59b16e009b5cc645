// Rigid bodies through the real engine and Bullet: falling, forces, explosion
// pushes, drag, and transforms moved by code.
#include "tests/platform/physics/PhysicsFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace physics_test;
using testing_support::TestWorld;

TEST(Rigidbody, FallsAndComesToRestOnTheFloor) {
    TestWorld world;
    floor(world);
    auto& crate = box(world, "Crate", {0, 5, 0}, {1, 1, 1});
    auto& rb = crate.addComponent<Rigidbody>();

    // At 9.8 m/s² the drop in half a second is about 1.2 m, so the crate is still in the air here.
    world.advance(0.5f);
    EXPECT_LT(crate.transform().position().y, 4.0f) << "gravity pulls it down";
    EXPECT_LT(rb.velocity().y, -1.0f);

    world.advance(4);
    // The crate is 1 high, so its centre rests half of that above the floor's top.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f) << "rests on top of the floor";
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
}

TEST(Rigidbody, ForceModesScaleWithMassAndTimeAsTheyShould) {
    // One step of 0.02 s on a 2 kg body without gravity, pushed by 10 units.
    const float dt = 0.02f, mass = 2, push = 10;
    // The expected speeds come to 0.1 for Force (10 / 2 * 0.02), 0.2 for Acceleration, 5 for
    // Impulse and 10 for VelocityChange. Only Force and Impulse divide by the mass, and only the
    // first two depend on the step length.
    struct Case {
        ForceMode mode;
        float expectedSpeed;
        bool immediate; // already visible before the step
    } cases[] = {
        {ForceMode::Force, push / mass * dt, false},
        {ForceMode::Acceleration, push * dt, false},
        {ForceMode::Impulse, push / mass, true},
        {ForceMode::VelocityChange, push, true},
    };
    for (const auto& c : cases) {
        // A fresh world for each mode, so no speed carries over from the previous case.
        TestWorld world;
        auto& rb = ball(world, "Ball", {0, 0, 0});
        rb.mass = mass;
        rb.useGravity = false;
        auto& physics = physics_test::physics(world);
        // Brings the body into the simulation without letting time pass, so the immediate modes
        // can be read back before the first step.
        physics.syncTransforms();
        rb.addForce({push, 0, 0}, c.mode);
        // Force and Acceleration must still read 0 here, because they take effect over the coming
        // step.
        EXPECT_NEAR(rb.velocity().x, c.immediate ? c.expectedSpeed : 0, 1e-4f) << int(c.mode);
        physics.onFixedStep(dt);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-3f) << int(c.mode);
        // A second step with no new push: a force that was not cleared would double the speed, for
        // example from 0.1 to 0.2.
        physics.onFixedStep(dt);
        EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-3f)
            << "forces are cleared after their step, mode " << int(c.mode);
    }
}

TEST(Rigidbody, ForcesBeforeTheBodyExistsAreKept) {
    TestWorld world;
    auto& rb = ball(world, "Ball", {0, 0, 0});
    rb.useGravity = false;
    rb.addForce({0, 0, 3}, ForceMode::VelocityChange); // same frame it was made, before any step
    world.advance(0.5f);
    EXPECT_NEAR(rb.velocity().z, 3, 1e-3f);
    // 3 m/s for 0.5 s gives 1.5 m, so the push was applied from the start; the tolerance allows
    // for about 0.03 s of travel.
    EXPECT_NEAR(rb.gameObject().transform().position().z, 1.5f, 0.1f);
}

TEST(Rigidbody, RelativeForceAndTorqueUseTheObjectsAxes) {
    TestWorld world;
    auto& rb = ball(world, "Ball", {0, 0, 0});
    rb.useGravity = false;
    rb.angularDrag = 0;
    rb.gameObject().transform().setRotation(angleAxis(90, axis::up)); // forward now points along +X
    // The new rotation has to reach the body before the relative calls below, which turn their
    // vectors by it.
    physics(world).syncTransforms();
    rb.addRelativeForce({0, 0, 4}, ForceMode::VelocityChange);
    // A quarter turn about the up axis carries local (0, 0, 4) to world (4, 0, 0). No step is
    // needed, as VelocityChange acts at once.
    EXPECT_NEAR(rb.velocity().x, 4, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, 0, 1e-3f);
    rb.addRelativeTorque({0, 0, 90}, ForceMode::VelocityChange); // about its own forward = world X
    EXPECT_NEAR(rb.angularVelocity().x, 90, 0.1f);
}

TEST(Rigidbody, ExplosionPushesNearBodiesMoreThanFarOnesAndNoneBeyondTheRadius) {
    TestWorld world;
    Rigidbody* bodies[3];
    // Distances to the centres. Less the ball radius of 0.5 they are 1, 3 and 6.5, against an
    // explosion radius of 5.
    const float distances[3] = {1.5f, 3.5f, 7};
    for (int i = 0; i < 3; ++i) {
        bodies[i] = &ball(world, "Ball" + std::to_string(i), {distances[i], 0, 0});
        bodies[i]->useGravity = false;
    }
    auto& physics = physics_test::physics(world);
    physics.syncTransforms();
    for (Rigidbody* rb : bodies) rb->addExplosionForce(100, {0, 0, 0}, 5, 0, ForceMode::Impulse);

    const float near = glm::length(bodies[0]->velocity()), mid = glm::length(bodies[1]->velocity());
    EXPECT_GT(near, mid);
    EXPECT_GT(mid, 0);
    EXPECT_EQ(bodies[2]->velocity(), Vec3{0}) << "beyond the radius";
    // Linear fall-off measured to the near side of the ball (radius 0.5).
    EXPECT_NEAR(near, 100 * (1 - 1.0f / 5), 0.5f);
    // Works out as 40, and the nearer ball gets 80. Impulse divides by the mass, so these speeds
    // equal the impulses only while a body's default mass is 1.
    EXPECT_NEAR(mid, 100 * (1 - 3.0f / 5), 0.5f);
    EXPECT_GT(bodies[0]->velocity().x, 0) << "away from the centre";
}

TEST(Rigidbody, UpwardsModifierThrowsBodiesUp) {
    TestWorld world;
    auto& rb = ball(world, "Ball", {2, 0, 0});
    rb.useGravity = false;
    physics(world).syncTransforms();
    // Lowering the source by 3 puts it at (0, -3, 0). The offset to the ball is then (2, 3, 0), so
    // the upward share is the larger.
    rb.addExplosionForce(10, {0, 0, 0}, 5, 3, ForceMode::VelocityChange);
    EXPECT_GT(rb.velocity().y, rb.velocity().x) << "the push comes from 3 m below the centre";
}

TEST(Rigidbody, DragSlowsTheBodyEachStep) {
    TestWorld world;
    auto& rb = ball(world, "Ball", {0, 0, 0});
    rb.useGravity = false;
    rb.drag = 2;
    auto& physics = physics_test::physics(world);
    physics.syncTransforms();
    rb.setVelocity({10, 0, 0});
    physics.onFixedStep(0.02f);
    // Drag divides the speed by 1 + drag * dt: 10 / 1.04 is about 9.615. The tolerance is tight
    // enough to tell this from 10 * (1 - 0.04) = 9.6.
    EXPECT_NEAR(rb.velocity().x, 10 / (1 + 0.02f * 2), 1e-3f);
}

TEST(Rigidbody, GravityCanBeSwitchedOffAndOnAgain) {
    TestWorld world;
    auto& rb = ball(world, "Wreck", {0, 10, 0});
    rb.useGravity = false;
    world.advance(1);
    EXPECT_NEAR(rb.gameObject().transform().position().y, 10, 1e-3f);
    // Changed on a body that is already simulated, so the flag has to be taken up again after
    // creation.
    rb.useGravity = true;
    // The object is not rotated, so forward is +Z; 30 m/s for 0.5 s covers about 15 m, well past
    // the 10 checked below.
    rb.setVelocity(rb.gameObject().transform().forward() * 30.0f);
    world.advance(0.5f);
    EXPECT_LT(rb.gameObject().transform().position().y, 9);
    EXPECT_GT(rb.gameObject().transform().position().z, 10);
}

TEST(Rigidbody, KinematicCanBeTurnedOffToLetTheBodyFall) {
    TestWorld world;
    auto& rb = ball(world, "Hanging", {0, 5, 0});
    rb.isKinematic = true;
    rb.addForce({0, 100, 0}, ForceMode::VelocityChange); // ignored: code moves a kinematic body
    world.advance(1);
    EXPECT_NEAR(rb.gameObject().transform().position().y, 5, 1e-4f);
    // The earlier push must not have been stored for this moment: 100 upwards would send the ball
    // up, while the checks below want it falling.
    rb.isKinematic = false;
    world.advance(0.5f);
    EXPECT_LT(rb.gameObject().transform().position().y, 4.5f);
    EXPECT_LT(rb.velocity().y, -3);
}

TEST(Rigidbody, TransformMovedByCodeTeleportsTheBody) {
    TestWorld world;
    floor(world);
    auto& rb = ball(world, "Ball", {0, 0.5f, 0});
    // Gives the body a settled position of its own first, which the move by code then has to
    // override.
    world.advance(1);
    rb.gameObject().transform().setPosition({5, 0.5f, 5});
    world.advance(0.2f);
    EXPECT_NEAR(rb.gameObject().transform().position().x, 5, 0.01f) << "the body did not pull the object back";
    EXPECT_NEAR(rb.position().x, 5, 0.01f);
    // Checks that the collision shape moved as well, and not just the reported positions.
    auto hit = physics(world).raycast({5, 5, 5}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &rb.gameObject());
}

TEST(Rigidbody, KinematicBodyFollowsCodeAndPushesDynamicBodies) {
    TestWorld world;
    floor(world);
    // Stands on the floor with its front face at x = -2.5, which leaves a gap of 2 to the crate's
    // near face at -0.5.
    auto& pusher = box(world, "Pusher", {-3, 1, 0}, {1, 2, 3});
    auto& kin = pusher.addComponent<Rigidbody>();
    kin.isKinematic = true;
    auto& crate = box(world, "Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.addComponent<Rigidbody>();
    world.advance(0.5f);
    // 120 moves of 0.05 carry the pusher 6 m, from x = -3 to 3. It meets the crate after about 40
    // of them.
    for (int i = 0; i < 120; ++i) {
        pusher.transform().translate({0.05f, 0, 0}, Space::World);
        world.step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 3, 1e-3f) << "physics never moves a kinematic body";
    EXPECT_GT(crate.transform().position().x, 2.5f) << "the crate was pushed ahead";
}

TEST(Rigidbody, LayerMatrixLetsBodiesPassThrough) {
    TestWorld world;
    auto& ground = floor(world);
    ground.setLayer(8);
    auto& rb = ball(world, "Ball", {0, 2, 0});
    rb.gameObject().setLayer(9);
    physics(world).ignoreLayerCollision(8, 9);
    // Asked with the layers in reverse order, since the setting applies to the pair whichever
    // comes first.
    EXPECT_FALSE(physics(world).layersCollide(9, 8));
    world.advance(1.5f);
    // A ball held by the floor would rest at y = 0.5, so a height below -1 can only mean it passed
    // through.
    EXPECT_LT(rb.gameObject().transform().position().y, -1) << "fell through the ignored floor";
}

TEST(Rigidbody, CompoundBodyWithChildCollidersMovesAsOne) {
    TestWorld world;
    floor(world);
    auto& cart = box(world, "Cart", {0, 3, 0}, {2, 0.5f, 1});
    // The wheel has a collider but no Rigidbody, so its shape belongs to the body of its parent,
    // the cart.
    auto& wheel = cart.engine().createObject("Wheel", &cart.transform());
    wheel.transform().setLocalPosition({0.8f, -0.5f, 0});
    wheel.addComponent<SphereCollider>().radius = 0.25f;
    // Added after both colliders, so the new body has to gather shapes that already exist,
    // including the child's.
    cart.addComponent<Rigidbody>();
    world.advance(3);
    EXPECT_LT(cart.transform().position().y, 1.5f);
    // Read back after the fall rather than worked out, because a single off-centre wheel lets the
    // cart tip.
    const Vec3 w = wheel.transform().position();
    auto hit = physics(world).raycast({w.x, w.y, -3}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject, &wheel) << "the wheel moved with the cart";
    EXPECT_EQ(hit->rigidbody, cart.getComponent<Rigidbody>());
}
