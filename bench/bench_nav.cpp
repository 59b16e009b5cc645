// Navigation cost: baking a 200 m x 200 m level with 100 box obstacles from
// its colliders, and 1,000 path queries between random points of that mesh.
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace engine;

namespace {

// Both benchmarks build the same level, as the seed is fixed at 3. The floor box is 1 m thick and
// centred at y -0.5, so its top lies at y 0.
void buildLevel(Engine& engine) {
    auto& floor = engine.createObject("Floor");
    floor.transform().setPosition({0, -0.5f, 0});
    floor.addComponent<BoxCollider>().size = {200, 1, 200};
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> place(-90, 90), extent(2, 8), tall(1, 6), turn(0, 90);
    for (int i = 0; i < 100; ++i) {
        auto& o = engine.createObject("Obstacle");
        const float h = tall(rng);
        // Half its height up, a box stands on the floor: h = 4 gives y 2 and spans 0 to 4.
        o.transform().setPosition({place(rng), h / 2, place(rng)});
        o.transform().setEulerAngles({0, turn(rng), 0});
        o.addComponent<BoxCollider>().size = {extent(rng), h, extent(rng)};
    }
}

void Bake200mLevelWith100Obstacles(benchmark::State& state) {
    Engine engine;
    buildLevel(engine);
    auto& nav = engine.system<NavMesh>();
    for (auto _ : state) benchmark::DoNotOptimize(nav.bake());
    state.counters["triangles"] = double(nav.triangulation().indices.size() / 3);
}
BENCHMARK(Bake200mLevelWith100Obstacles)->Unit(benchmark::kMillisecond);

void ThousandPathQueries(benchmark::State& state) {
    Engine engine;
    buildLevel(engine);
    auto& nav = engine.system<NavMesh>();
    // Baked before the loop: the endpoints below are sampled from this mesh, and only the queries
    // are timed.
    nav.bake();
    // Endpoints on the mesh, far apart on average (about 100 m).
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> place(-95, 95);
    std::vector<Vec3> points;
    // A draw with no mesh within reach yields nothing and is drawn again, so exactly 2,000 points
    // go in, which the loop below takes in pairs.
    while (points.size() < 2000)
        if (auto p = nav.samplePosition({place(rng), 0, place(rng)}, 1)) points.push_back(*p);
    int complete = 0;
    for (auto _ : state)
        for (std::size_t i = 0; i < 2000; i += 2)
            if (nav.calculatePath(points[i], points[i + 1]).status == NavMeshPathStatus::Complete) ++complete;
    benchmark::DoNotOptimize(complete);
    // The 1,000 queries of one iteration, inverted to seconds per query: an iteration of 50 ms
    // gives 0.00005.
    state.counters["s_per_path"] =
        benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(ThousandPathQueries)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
