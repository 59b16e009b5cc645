// Particle emitters: bursts from emit(n), a steady rate while playing, and
// particles that live and move in game time, so slow motion slows them too.
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct EmitterWorld : testing::Test {
    TestWorld world;
    ParticleEmitter& smoke = world.create("muzzlesmoke").addComponent<ParticleEmitter>();
};

TEST_F(EmitterWorld, EmitSpawnsABurstUpToTheLimitAtTheEmitter) {
    smoke.transform().setPosition({1, 2, 3});
    smoke.maxParticles = 10;
    smoke.emit(1);
    EXPECT_EQ(smoke.particleCount(), 1u);
    EXPECT_EQ(smoke.particles()[0].position, (Vec3{1, 2, 3}));
    EXPECT_FALSE(smoke.isPlaying()); // a burst does not start the steady rate
    smoke.emit(25);
    EXPECT_EQ(smoke.particleCount(), 10u);
    smoke.emit(-3);
    EXPECT_EQ(smoke.particleCount(), 10u);

    // A fireball starts from a ball, not a point.
    smoke.clear();
    smoke.shapeRadius = 2;
    smoke.emit(10);
    bool spread = false;
    for (const Particle& p : smoke.particles()) {
        EXPECT_LE(glm::distance(p.position, Vec3{1, 2, 3}), 2.0001f);
        spread = spread || glm::distance(p.position, Vec3{1, 2, 3}) > 0.01f;
    }
    EXPECT_TRUE(spread);
}

TEST_F(EmitterWorld, ParticlesFlyWithinTheSpreadAndDieAfterTheirLifetime) {
    smoke.startSpeed = 4;
    smoke.spreadAngle = 10;
    smoke.startLifetime = 0.5f;
    smoke.startColor = Color::white();
    smoke.endColor = Color::white().withAlpha(0);
    smoke.transform().setEulerAngles({0, 90, 0}); // forward is +X
    smoke.emit(20);
    world.advance(0.25f);
    ASSERT_EQ(smoke.particleCount(), 20u);
    for (const Particle& p : smoke.particles()) {
        EXPECT_LT(glm::degrees(std::acos(glm::dot(glm::normalize(p.velocity), Vec3{1, 0, 0}))), 10.01f);
        EXPECT_NEAR(glm::length(p.position), 1, 0.05f); // 4 m/s for a quarter second
        EXPECT_NEAR(p.color.a, 0.5f, 0.05f);            // fading over its life
    }
    world.advance(0.3f);
    EXPECT_EQ(smoke.particleCount(), 0u);
    EXPECT_FALSE(smoke.isAlive());
}

TEST_F(EmitterWorld, ParticlesLiveInGameTime) {
    smoke.startLifetime = 1;
    smoke.emit(5);
    world.time().timeScale = 0.25f; // slow motion
    world.advance(2);
    EXPECT_EQ(smoke.particleCount(), 5u);
    world.advance(2.1f);
    EXPECT_EQ(smoke.particleCount(), 0u);
}

TEST_F(EmitterWorld, PlayingEmitsAtItsRateUntilStoppedOrItsDurationEnds) {
    smoke.rateOverTime = 30;
    smoke.startLifetime = 10;
    smoke.play();
    world.advance(1);
    EXPECT_NEAR(static_cast<int>(smoke.particleCount()), 30, 1);
    smoke.stop();
    const std::size_t stopped = smoke.particleCount();
    world.advance(1);
    EXPECT_EQ(smoke.particleCount(), stopped); // live ones stay until their end
    EXPECT_TRUE(smoke.isAlive());

    smoke.clear();
    smoke.looping = false;
    smoke.duration = 0.5f;
    smoke.play();
    world.advance(1);
    EXPECT_FALSE(smoke.isPlaying());
    EXPECT_NEAR(static_cast<int>(smoke.particleCount()), 15, 1);
}

TEST_F(EmitterWorld, AHiddenEmitterHoldsNoParticles) {
    smoke.emit(5);
    smoke.gameObject().setActive(false);
    EXPECT_EQ(smoke.particleCount(), 0u);
    smoke.emit(5); // would never age or show
    EXPECT_EQ(smoke.particleCount(), 0u);
    smoke.gameObject().setActive(true);
    smoke.emit(2);
    EXPECT_EQ(smoke.particleCount(), 2u);
}

TEST(EmitterTemplate, PlayOnEnableSetAfterAddingStillPlays) {
    // Effect templates set their fields after adding the component.
    TestWorld world;
    auto& fire = world.create("Explosion").addComponent<ParticleEmitter>();
    fire.playOnEnable = true;
    fire.rateOverTime = 60;
    world.advance(0.5f);
    EXPECT_TRUE(fire.isPlaying());
    EXPECT_GT(fire.particleCount(), 20u);
}

} // namespace
