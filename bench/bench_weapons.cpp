// Headless frame cost of the weapons: a player firing the minigun and another
// the rocket launcher, without pause, into a field of 200 targets with
// explosive props among them (explosions, pushes, tracers, impacts, shells);
// and 500 rockets in flight at once. Real engine, real physics, real effects.
#include "content/Effects.h"
#include "content/PlayerRig.h"
#include "game/enemies/EnemyStats.h"
#include "game/player/RPG.h"
#include "game/player/camerarotate.h"
#include "game/player/explosionForce.h"
#include "game/player/explosive.h"
#include "game/player/minigun.h"
#include "game/player/rocket.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using engine::Vec3;

namespace {

constexpr int targetCount = 200;
constexpr int propEvery = 5; // one target in five is an explosive fuel barrel

void ground(engine::Engine& engine) {
    auto& floor = engine.createObject("Ground");
    floor.transform().setPosition(Vec3{0, -0.5f, 0});
    floor.addComponent<engine::BoxCollider>().size = Vec3{400, 1, 400};
}

// A target on an arc ahead of the players; barrels chain, the rest stand.
void target(engine::Engine& engine, int i) {
    const float a = -0.6f + 1.2f * static_cast<float>(i % 40) / 39;
    const float r = 18 + static_cast<float>(i / 40) * 5;
    auto& o = engine.createObject("Target");
    o.setActive(false);
    o.setTag("Enemy");
    o.transform().setPosition(Vec3{std::sin(a) * r, 1.5f, std::cos(a) * r});
    o.addComponent<engine::BoxCollider>().size = Vec3{1.5f, 3, 1.5f}; // in the line of fire at eye height
    auto& stats = o.addComponent<EnemyStats>();
    const bool prop = i % propEvery == 0;
    stats.Health = stats.MaxHealth = prop ? 40 : 1e9f;
    if (prop) {
        const auto& fx = content::effectTemplates(engine);
        auto& barrel = o.addComponent<explosive>();
        barrel.explosion = fx.explosion;
        barrel.spawnobject = fx.wreck;
        auto& body = o.addComponent<engine::Rigidbody>();
        body.isKinematic = true;
    }
    o.setActive(true);
}

// Keeps the field full: barrels that blew up come back.
struct Refill : engine::Component {
    void onUpdate() override {
        std::size_t live = 0;
        engine().forEachWithTag("Enemy", [&](engine::GameObject&) { ++live; });
        for (int i = static_cast<int>(live); i < targetCount; i += propEvery) target(engine(), i - i % propEvery);
    }
};

content::PlayerRig shooter(engine::Engine& engine, int weapon, float x) {
    content::PlayerRigOptions options;
    options.position = Vec3{x, 0.02f, 0};
    options.weapon = weapon;
    options.startActive = false;
    content::PlayerRig rig = content::buildPlayerRig(engine, options);
    rig.gun->ammo = rig.launcher->ammo = 1 << 28;
    rig.gun->currentammo = 1 << 20;
    rig.launcher->currentammo = 1 << 20;
    rig.root->setActive(true);
    return rig;
}

void BM_FiringAmongTargets(benchmark::State& state) {
    testing_support::TestWorld world;
    auto& engine = world.engine();
    ground(engine);
    for (int i = 0; i < targetCount; ++i) target(engine, i);
    engine.createObject("Refill").addComponent<Refill>();
    const content::PlayerRig gunner = shooter(engine, 0, -1.5f);
    const content::PlayerRig launcher = shooter(engine, 1, 1.5f);
    // Both hold the trigger (and the minigun's aim, for its barrels) the whole time.
    world.press("Aim");
    world.press("Fire1");
    world.axis("Mouse X", 0.05f); // 18 degrees a second, to and fro across the arc
    for (int i = 0; i < 240; ++i) {
        gunner.look->rotationY = launcher.look->rotationY = 0;
        engine.frame(testing_support::TestWorld::frameSeconds);
    }
    for (auto _ : state) {
        // A player pulls the view back down after each kick.
        gunner.look->rotationY = launcher.look->rotationY = 0;
        engine.frame(testing_support::TestWorld::frameSeconds);
        // Sweep back and forth across the field.
        if (engine.time().frameCount % 120 == 60) world.axis("Mouse X", -engine.input().getAxisRaw("Mouse X"));
    }
    state.counters["objects"] = static_cast<double>(engine.objectCount());
    state.counters["rounds"] = static_cast<double>((1 << 20) - gunner.gun->currentammo);
    state.counters["rocketsFired"] = static_cast<double>((1 << 20) - launcher.launcher->currentammo);
    state.counters["blastsAlive"] = static_cast<double>(engine.findObjectsOfType<explosionForce>().size());
}
BENCHMARK(BM_FiringAmongTargets)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_RocketsInFlight(benchmark::State& state) {
    testing_support::TestWorld world;
    auto& engine = world.engine();
    ground(engine);
    const auto& fx = content::effectTemplates(engine);
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 2.39996f; // spread round the sky
        const Vec3 heading = glm::normalize(Vec3{std::cos(a), 0.8f, std::sin(a)});
        auto& shot =
            engine.instantiate(*fx.rocket, Vec3{std::cos(a) * 20, 5 + static_cast<float>(i % 10), std::sin(a) * 20},
                               engine::lookRotation(heading));
        shot.getComponent<rocket>()->waitTime = 1e6f; // in the air for the whole run
    }
    for (int i = 0; i < 10; ++i) engine.frame(testing_support::TestWorld::frameSeconds);
    for (auto _ : state) engine.frame(testing_support::TestWorld::frameSeconds);
    state.counters["rockets"] = static_cast<double>(engine.findObjectsOfType<rocket>().size());
}
BENCHMARK(BM_RocketsInFlight)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace

BENCHMARK_MAIN();
