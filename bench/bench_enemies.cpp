// Headless frame cost of a level's enemies: bombers on waypoint circuits over
// a base, opening their bays once a lap and dropping bombs through real
// physics, and 200 soldiers patrolling a navigation mesh, at 100, 1,000 and
// 10,000 bombers, so the growth with the number of aircraft shows.
#include "content/LevelTargets.h"
#include "content/Scenery.h"
#include "game/enemies/CameraShake.h"
#include "game/enemies/PlaneBomb.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr int soldierCount = 200;
constexpr float frameSeconds = 1.0f / 60;

std::vector<Vec3> circuit(int i) {
    // Rings of circuits stacked in height, a few bombers to a ring, as a
    // sky full of them would be spread out.
    const float radius = 20.0f + static_cast<float>(i % 40) * 5;
    const float height = 25.0f + static_cast<float>((i / 40) % 50) * 5;
    const float start = static_cast<float>(i) * 0.61f;
    std::vector<Vec3> points;
    for (int k = 0; k < 16; ++k) {
        const float a = start + static_cast<float>(k) * 6.2832f / 16;
        points.push_back(Vec3{std::cos(a) * radius, height, std::sin(a) * radius});
    }
    return points;
}

void buildField(Engine& engine, int aircraft, int soldiers = soldierCount) {
    content::registerTargetTemplates(engine);
    content::ground(engine, 400, Color{0.3f, 0.45f, 0.25f, 1});
    content::walkableField(engine, Vec3{0}, 160, 160);
    auto& nav = engine.system<NavMesh>();
    nav.settings.layers = allLayers & ~layerBit(content::solidGroundLayer);
    nav.settings.cellSize = 0.7f;
    for (int i = 0; i < 12; ++i)
        content::building(nullptr, engine, "Block", Vec3{-55.0f + i * 10, 0, 20.0f + (i % 3) * 15}, Vec3{4, 3, 4},
                          Color{0.5f, 0.5f, 0.5f, 1});
    nav.bake();
    auto& camera = engine.createObject("Camera");
    content::addCameraShake(engine, camera);
    for (int i = 0; i < aircraft; ++i) content::bomberTarget(nullptr, engine, circuit(i), Color{0.4f, 0.4f, 0.45f, 1});
    for (int i = 0; i < soldiers; ++i) {
        const Vec3 at{-70.0f + static_cast<float>(i % 20) * 7, 0, -70.0f + static_cast<float>(i / 20) * 14};
        content::soldierTarget(nullptr, engine, at, 0, false);
    }
}

void EnemiesFrame(benchmark::State& state) {
    const int aircraft = static_cast<int>(state.range(0));
    Engine engine(EngineConfig{.seed = 7});
    buildField(engine, aircraft);
    // Warm-up: bodies built, first paths planned, the first laps begun.
    for (int i = 0; i < 240; ++i) engine.frame(frameSeconds);

    for (auto _ : state) engine.frame(frameSeconds);
    state.counters["bombs_falling"] = static_cast<double>(engine.findObjectsOfType<PlaneBomb>().size());
    state.counters["bodies"] = static_cast<double>(engine.system<PhysicsWorld>().bodyCount());
}
// The two halves on their own: bombers only, then soldiers only.
void EnemiesFrameSplit(benchmark::State& state) {
    Engine engine(EngineConfig{.seed = 7});
    buildField(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 240; ++i) engine.frame(frameSeconds);
    for (auto _ : state) engine.frame(frameSeconds);
}
BENCHMARK(EnemiesFrameSplit)->Args({1000, 0})->Args({0, soldierCount})->Unit(benchmark::kMillisecond);
BENCHMARK(EnemiesFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
BENCHMARK_MAIN();
