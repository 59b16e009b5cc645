// Frame cost of the engine core, headless: many components with a trivial
// update, and many routines waiting on game time.
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void onUpdate() override { angle += time().deltaTime; }
};

struct Idle : Component {};

Routine waitLong(float seconds) {
    for (;;) co_await WaitSeconds{seconds};
}

void FrameWithUpdatingComponents(benchmark::State& state) {
    Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.createObject("spinner").addComponent<Spinner>();
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["ns_per_component"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void FrameWithWaitingRoutines(benchmark::State& state) {
    Engine engine;
    const auto n = static_cast<int>(state.range(0));
    auto& host = engine.createObject("host").addComponent<Idle>();
    for (int i = 0; i < n; ++i) host.startRoutine(waitLong(1000.0f + static_cast<float>(i)));
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["ns_per_routine"] = benchmark::Counter(
        static_cast<double>(n) * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

void EmptyFrame(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.frame(1.0f / 60);
}
BENCHMARK(EmptyFrame);

} // namespace

BENCHMARK_MAIN();
