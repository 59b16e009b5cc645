// Rockets, projectiles, explosion effects and explosive props, through real physics.

#include "content/Effects.h"
#include "game/enemies/EnemyStats.h"
#include "game/player/Projectile.h"
#include "game/player/explosionForce.h"
#include "game/player/explosive.h"
#include "game/player/rocket.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::Vec3;

namespace {

struct Range {
    testing_support::TestWorld world;
    // Initialised from the world above, so the two must stay in this order.
    const content::EffectTemplates& fx = content::effectTemplates(world.engine());

    engine::Engine& engine() { return world.engine(); }

    EnemyStats& target(const std::string& name, const Vec3& at, float health = 1000, float size = 1) {
        auto& o = world.create(name);
        // Kept inactive while it is assembled, so that EnemyStats first becomes active with its
        // health already set.
        o.setActive(false);
        o.setTag("Enemy");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>().size = Vec3{size};
        auto& stats = o.addComponent<EnemyStats>();
        stats.Health = stats.MaxHealth = health;
        o.setActive(true);
        return stats;
    }
    engine::Rigidbody& crate(const Vec3& at) {
        auto& o = world.create("Crate");
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider>();
        auto& body = o.addComponent<engine::Rigidbody>();
        // Without gravity, a crate's velocity can only come from what the test does to it.
        body.useGravity = false;
        return body;
    }
    engine::GameObject& fire(const std::shared_ptr<engine::Template>& what, const Vec3& at, const Vec3& direction) {
        return engine().instantiate(*what, at, engine::lookRotation(direction));
    }
    // Names other than "explosion" and "rocket" fall through to counting Projectile components.
    std::size_t count(const char* type) {
        if (std::string(type) == "explosion") return engine().findObjectsOfType<explosionForce>().size();
        if (std::string(type) == "rocket") return engine().findObjectsOfType<rocket>().size();
        return engine().findObjectsOfType<Projectile>().size();
    }
    // Frames of 1 / fps seconds.
    void run(float seconds, float fps = 60) {
        for (int i = 0, n = static_cast<int>(seconds * fps + 0.5f); i < n; ++i) engine().frame(1.0f / fps);
    }
};

} // namespace

TEST(Projectiles, ARocketIntoTheSkyIsGoneAfterFiveSecondsWithoutDamage) {
    Range r;
    EnemyStats& bystander = r.target("Bystander", Vec3{8, 10, 0});
    engine::Ref<engine::GameObject> shot(r.fire(r.fx.rocket, Vec3{0, 10, 0}, Vec3{0, 1, 1}));
    // The two runs bracket the lifetime: still there at 4.9 s, gone by 5.1 s. The bystander's full
    // health and the zero count show that it expires without a blast.
    r.run(4.9f);
    EXPECT_TRUE(shot);
    r.run(0.2f);
    EXPECT_FALSE(shot);
    EXPECT_EQ(r.count("explosion"), 0u);
    EXPECT_FLOAT_EQ(bystander.Health, 1000);
}

TEST(Projectiles, ARocketExplodesOnceOnItsFirstContact) {
    Range r;
    // Two targets side by side: the rocket touches both in one step.
    EnemyStats& left = r.target("Left", Vec3{-0.45f, 1, 12});
    // The unit boxes overlap between x = -0.05 and 0.05, right across the rocket's line of flight
    // at x = 0.
    EnemyStats& right = r.target("Right", Vec3{0.45f, 1, 12});
    r.fire(r.fx.rocket, Vec3{0, 1, 0}, Vec3{0, 0, 1});
    r.world.stepUntil([&] { return r.count("rocket") == 0; }, 3);
    EXPECT_EQ(r.count("explosion"), 1u);
    // One blast costs 150, so 850 means a single hit; a second explosion would leave 700.
    EXPECT_FLOAT_EQ(left.Health, 850);
    EXPECT_FLOAT_EQ(right.Health, 850);
}

TEST(Projectiles, AnExplosionDamagesEachColliderInItsRadiusAndPushesBodies) {
    Range r;
    EnemyStats& near = r.target("Near", Vec3{3, 0, 0});
    EnemyStats& far = r.target("Far", Vec3{8, 0, 0});
    // A target with a second collider in range takes damage twice.
    EnemyStats& big = r.target("Big", Vec3{0, 0, 3});
    auto& part = r.world.create("Turret", &big.transform());
    // The sphere spans 0.8 to 1.6 above the parent's centre, clear of its box, which ends at 0.5.
    // It is a child, so its damage goes to the parent's stats: 1000 - 2 x 150 = 700.
    part.transform().setLocalPosition(Vec3{0, 1.2f, 0});
    part.addComponent<engine::SphereCollider>().radius = 0.4f;
    engine::Rigidbody& pushed = r.crate(Vec3{-4, 0, 0});
    engine::Rigidbody& untouched = r.crate(Vec3{-9, 0, 0});
    r.world.step();

    r.engine().instantiate(*r.fx.explosion, Vec3{0}, engine::identityRotation());
    r.run(0.2f);
    EXPECT_FLOAT_EQ(near.Health, 850);
    EXPECT_FLOAT_EQ(far.Health, 1000);
    EXPECT_FLOAT_EQ(big.Health, 700);
    EXPECT_LT(pushed.velocity().x, -0.1f) << "pushed away from the blast";
    // The crate's centre is level with the blast, so a push straight outwards would give no upward
    // speed; the lift has to be added by the explosion.
    EXPECT_GT(pushed.velocity().y, 0.0f) << "and thrown upwards";
    EXPECT_FLOAT_EQ(glm::length(untouched.velocity()), 0);
}

TEST(Projectiles, ExplosionSoundsPickFromWhatThereIs) {
    for (int clips : {0, 1, 3}) {
        Range r;
        EnemyStats& near = r.target("Near", Vec3{2, 0, 0});
        // The effect is built by hand so that only the number of clips varies between rounds.
        engine::Template blast{[clips](engine::GameObject& root) {
            root.addComponent<engine::AudioSource>();
            auto& e = root.addComponent<explosionForce>();
            for (int i = 0; i < clips; ++i) e.explodeSounds.push_back(engine::synth::explosion(i));
        }};
        auto& effect = r.engine().instantiate(blast, Vec3{0}, engine::identityRotation());
        auto* source = effect.getComponent<engine::AudioSource>();
        // No frame has run since instantiate, so both the sound and the damage checked below must
        // happen while the effect is being created.
        EXPECT_EQ(source->isPlaying(), clips > 0) << clips << " clips";
        if (clips == 1) {
            EXPECT_EQ(source->clip(), effect.getComponent<explosionForce>()->explodeSounds[0]);
        }
        EXPECT_FLOAT_EQ(near.Health, 850) << "the blast happens whatever the sounds";
    }
}

// The list's first clip is the one played last: an explosion picks another
// and puts it first.
TEST(Projectiles, AnExplosionNeverPlaysTheClipItsListHoldsFirst) {
    Range r;
    engine::Template blast{[](engine::GameObject& root) {
        root.addComponent<engine::AudioSource>();
        auto& e = root.addComponent<explosionForce>();
        for (int i = 0; i < 3; ++i) e.explodeSounds.push_back(engine::synth::explosion(i));
    }};
    // Names are compared rather than pointers, so the check holds whether or not synth::explosion
    // returns the same object on each call.
    const std::string last = engine::synth::explosion(0)->name();
    std::set<std::string> heard;
    for (int i = 0; i < 30; ++i) {
        // Each instance fills its own list, with clip 0 in front again, so the excluded clip is
        // the same in all 30 rounds and exactly two others can be heard.
        auto& effect = r.engine().instantiate(blast, Vec3{0, 0, 0}, engine::identityRotation());
        const auto& played = effect.getComponent<engine::AudioSource>()->clip();
        ASSERT_TRUE(played);
        EXPECT_NE(played->name(), last) << "explosion " << i;
        EXPECT_EQ(effect.getComponent<explosionForce>()->explodeSounds.front(), played) << "now the one played last";
        heard.insert(played->name());
    }
    EXPECT_EQ(heard.size(), 2u) << "either of the others";
}

TEST(Projectiles, ExplosivePropsChain) {
    Range r;
    auto barrel = [&](const char* name, const Vec3& at) -> EnemyStats& {
        EnemyStats& stats = r.target(name, at, 100);
        // The target comes back active, so it is switched off again until the prop has its
        // explosion and wreck templates.
        stats.gameObject().setActive(false);
        auto& prop = stats.gameObject().addComponent<explosive>();
        prop.explosion = r.fx.explosion;
        prop.spawnobject = r.fx.wreck;
        stats.gameObject().setActive(true);
        return stats;
    };
    // Barrels have 100 health, less than the 150 of one blast. Neighbours stand 4 apart, within
    // reach, while A and C are 8 apart, out of reach, so C can only go through B. Refs are used
    // because the objects vanish during the test and a Ref then turns false.
    engine::Ref<EnemyStats> first(barrel("A", Vec3{0}));
    engine::Ref<EnemyStats> second(barrel("B", Vec3{4, 0, 0}));
    engine::Ref<EnemyStats> third(barrel("C", Vec3{8, 0, 0}));
    engine::Ref<EnemyStats> apart(barrel("D", Vec3{30, 0, 0}));
    int destroyed = 0;
    for (auto* stats : {first.get(), second.get(), third.get()})
        stats->gameObject().getComponent<explosive>()->onDestroyed.add([&destroyed] { ++destroyed; });
    r.world.step();

    first->gameObject().sendMessage("Damage", 500.0f, engine::MessageScope::Upwards, engine::Receiver::NotRequired);
    r.run(0.1f);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second) << "caught in the first blast";
    EXPECT_FALSE(third) << "caught in the second";
    EXPECT_TRUE(apart);
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(r.count("explosion"), 3u);
    auto wrecks = [&] {
        std::size_t n = 0;
        // A wreck is recognised by its "Remains" child, looked up on each root object.
        for (auto* o : r.engine().rootObjects()) n += o->transform().find("Remains") ? 1 : 0;
        return n;
    };
    EXPECT_EQ(wrecks(), 3u);
    // The last wreck appeared during the 0.1 s run above, so after these 10 s even that one has
    // reached its full age.
    r.run(10);
    EXPECT_EQ(wrecks(), 0u) << "wrecks last 10 s";
}

TEST(Projectiles, ASeekerWithNoTargetFliesToTheFixedPointAhead) {
    Range r;
    auto& shot = r.fire(r.fx.guidedRocket, Vec3{0, 20, 0}, glm::normalize(Vec3{1, 0, 1}));
    r.world.step();
    const Vec3 heading = shot.transform().forward();
    // The expected point leaves out the shot's position: it is measured from the world's origin. A
    // level heading therefore puts it near y = 0, about 20 below the shot.
    EXPECT_NEAR(glm::length(shot.getComponent<Projectile>()->aimPoint() - heading * Projectile::aimDistance), 0, 1e-2f);
    r.run(3);
    // Steering at forward x 1000 as a point in the world, from high up: it turns down towards it.
    EXPECT_LT(shot.transform().forward().y, -0.005f);
}

TEST(Projectiles, ASeekerSteersAtTheTargetMostStraightAheadAndSkipsRemovedOnes) {
    Range r;
    EnemyStats& ahead = r.target("Ahead", Vec3{2, 10, 40});
    EnemyStats& aside = r.target("Aside", Vec3{30, 10, 10});
    auto& shot = r.fire(r.fx.guidedRocket, Vec3{0, 10, 0}, Vec3{0, 0, 1});
    r.world.step();
    auto* seeker = shot.getComponent<Projectile>();
    // Aside is the nearer target, about 32 away against 40, but sits far off the heading: the
    // cosine is about 0.32, against 0.999 for Ahead. Direction decides, not distance.
    EXPECT_EQ(seeker->aimPoint(), ahead.transform().position());
    r.engine().destroy(ahead.gameObject());
    // Asked before another frame runs, so the seeker has to notice a pending removal by itself.
    EXPECT_EQ(seeker->aimPoint(), aside.transform().position()) << "a target on its way out is skipped";
    r.world.step();
    EXPECT_EQ(seeker->aimPoint(), aside.transform().position());
    r.world.stepUntil([&] { return r.count("explosion") > 0; }, 5);
    EXPECT_FLOAT_EQ(aside.Health, 850);
}

// Every target behind still beats the point ahead: the seeker turns round
// for the one least far behind.
TEST(Projectiles, ASeekerWithEveryTargetBehindTurnsForTheLeastBehind) {
    Range r;
    EnemyStats& wide = r.target("BehindAside", Vec3{30, 10, -10});
    r.target("RightBehind", Vec3{2, 10, -40});
    auto& shot = r.fire(r.fx.guidedRocket, Vec3{0, 10, 0}, Vec3{0, 0, 1});
    r.world.step();
    // Against the heading, BehindAside has a cosine of about -0.32 and RightBehind about -0.999,
    // so the first is the least far behind.
    EXPECT_EQ(shot.getComponent<Projectile>()->aimPoint(), wide.transform().position());
    r.run(1);
    EXPECT_GT(shot.transform().forward().x, 0.1f) << "turning towards it";
}

TEST(Projectiles, AClusterProjectileReleasesOneMoreBombThanItsNumber) {
    for (int number : {0, 6}) {
        Range r;
        auto& shot = r.fire(r.fx.clusterRocket, Vec3{0, 30, 0}, Vec3{0, 0, 1});
        shot.getComponent<Projectile>()->clusterBombNum = number;
        // Both fields are set before any frame runs. The shortened lifetime ends at 0.3 s, so the
        // run of 0.35 s counts just after the release: 1 for a number of 0, and 7 for 6.
        shot.getComponent<Projectile>()->lifetime = 0.3f;
        r.run(0.35f);
        EXPECT_EQ(r.count("projectile"), static_cast<std::size_t>(number + 1)) << number;
    }
}

// The thrust acts on the physics step: the same flight at any frame rate,
// and nothing gathers while the game is paused.
TEST(Projectiles, RocketThrustDoesNotDependOnTheFrameRateOrPauses) {
    auto flight = [](float fps, bool pause) {
        Range r;
        auto& shot = r.fire(r.fx.rocket, Vec3{0, 50, 0}, Vec3{0, 0, 1});
        if (pause) {
            // A second of frames at this scale advances the game by only 0.001 s. Thrust added per
            // frame would pile up 60 times here and show as extra speed once the scale is
            // restored.
            r.engine().time().timeScale = 0.001f; // the rockets shop's pause
            r.run(1, fps);
            r.engine().time().timeScale = 1;
        }
        r.run(1, fps);
        return shot.getComponent<engine::Rigidbody>()->velocity().z;
    };
    const float at60 = flight(60, false);
    // Guards the comparisons below, which a rocket that never accelerates would also pass.
    EXPECT_GT(at60, 30);
    EXPECT_NEAR(flight(30, false), at60, at60 * 0.03f);
    EXPECT_NEAR(flight(60, true), at60, at60 * 0.03f);
}
