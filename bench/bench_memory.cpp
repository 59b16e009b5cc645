// Whether playing the levels one after the other leaves memory behind: the
// allocator's bytes in use (not the resident memory, which the allocator
// keeps after a free) after rounds of every level, loaded again and again.
#include "bench/BenchLevel.h"
#include "content/LevelTable.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

double heapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// Every level in turn, each played for ten seconds; an iteration is one round
// of all of them. The heap after the first round, after the last, and the
// most it held after any: the last must not climb from the first (it
// wanders by a few hundred kB as containers keep their capacity). Headless,
// and drawn through the window's renderer (SDL's offscreen driver) with its
// caches of meshes, textures and texts.
void heapOverRounds(benchmark::State& state, bool drawn) {
    std::unique_ptr<engine::SdlVideoBackend> video;
    if (drawn) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowConfig config;
        config.vsync = false;
        video = engine::SdlVideoBackend::create(config);
        if (!video) return state.SkipWithError("no window");
    }
    testing_support::TestWorld world;
    if (video) world.engine().setVideo(video.get());
    double first = 0, last = 0, most = 0;
    for (auto _ : state) {
        for (int level = 1; level <= content::levelCount(); ++level) {
            startBenchLevel(world, level);
            world.step(600);
        }
        // The world's captured log lines are the benchmark's, not the game's.
        world.log().clear();
        last = heapInUse();
        if (first == 0) first = last;
        most = std::max(most, last);
    }
    state.counters["first_MB"] = first / 1048576;
    state.counters["last_MB"] = last / 1048576;
    state.counters["most_MB"] = most / 1048576;
}

void HeapOverRoundsOfEveryLevel(benchmark::State& state) { heapOverRounds(state, false); }
BENCHMARK(HeapOverRoundsOfEveryLevel)->Iterations(30)->Unit(benchmark::kMillisecond);

void HeapOverRoundsOfEveryLevelDrawn(benchmark::State& state) { heapOverRounds(state, true); }
BENCHMARK(HeapOverRoundsOfEveryLevelDrawn)->Iterations(6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
