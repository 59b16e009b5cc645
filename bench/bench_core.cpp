// Frame cost of the engine core, headless: many components with a trivial
// update, and many routines waiting on game time.
//
// EngineVsBareLoop times an engine frame and a bare virtual-call loop over the
// same number of heap objects in turns inside each iteration, so both see the
// same machine state; its counters are the ns per component of each and their
// ratio. With one class of bare object the compiler turns the bare loop's
// calls into inline code (it sees the only override); the engine gets there
// too, by walking runs of components of one class with that class's own hook.
//
// EngineVsMixedBareLoop does the same with two classes in turn, on both
// sides, so neither can: every call goes through the virtual table. Its bare
// objects have a base of their own, so the one-class yardstick stays as it is.
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void onUpdate() override { angle += time().deltaTime; }
};

struct Idle : Component {};

// The yardstick: what a frame of trivial updates costs without an engine.
struct BareBehaviour {
    virtual ~BareBehaviour() = default;
    virtual void update() = 0;
};

struct BareSpinner : BareBehaviour {
    explicit BareSpinner(const Time& t) : clock(&t) {}
    const Time* clock;
    float angle = 0;
    void update() override { angle += clock->deltaTime; }
};

// The same work in two classes, taking turns.
struct Turner : Component {
    float angle = 0;
    void onUpdate() override { angle += time().deltaTime; }
};

struct MixedBareBehaviour {
    virtual ~MixedBareBehaviour() = default;
    virtual void update() = 0;
};

template <int Kind>
struct MixedBareSpinner : MixedBareBehaviour {
    explicit MixedBareSpinner(const Time& t) : clock(&t) {}
    const Time* clock;
    float angle = 0;
    void update() override { angle += clock->deltaTime; }
};

Routine waitLong(float seconds) {
    for (;;) co_await WaitSeconds{seconds};
}

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Times `engine` and `bare` (the same number of objects) in turns.
template <class Bare>
void timeInTurns(benchmark::State& state, Engine& engine, const std::vector<std::unique_ptr<Bare>>& bare) {
    engine.frame(1.0f / 60);
    double engineSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        engineSeconds += secondsOf([&] { engine.frame(1.0f / 60); });
        bareSeconds += secondsOf([&] {
            for (auto& b : bare) b->update();
            benchmark::ClobberMemory();
        });
    }
    const double perComponent = 1e9 / (static_cast<double>(bare.size()) * static_cast<double>(state.iterations()));
    state.counters["engine_ns"] = engineSeconds * perComponent;
    state.counters["bare_ns"] = bareSeconds * perComponent;
    state.counters["ratio"] = engineSeconds / bareSeconds;
}

void EngineVsBareLoop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Engine engine;
    for (std::size_t i = 0; i < n; ++i) engine.createObject("spinner").addComponent<Spinner>();
    Time bareTime;
    bareTime.deltaTime = 1.0f / 60;
    std::vector<std::unique_ptr<BareBehaviour>> bare;
    bare.reserve(n);
    for (std::size_t i = 0; i < n; ++i) bare.push_back(std::make_unique<BareSpinner>(bareTime));
    timeInTurns(state, engine, bare);
}
BENCHMARK(EngineVsBareLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void EngineVsMixedBareLoop(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    Engine engine;
    for (std::size_t i = 0; i < n; ++i) {
        GameObject& o = engine.createObject("spinner");
        if (i % 2) o.addComponent<Turner>();
        else o.addComponent<Spinner>();
    }
    Time bareTime;
    bareTime.deltaTime = 1.0f / 60;
    std::vector<std::unique_ptr<MixedBareBehaviour>> bare;
    bare.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 2) bare.push_back(std::make_unique<MixedBareSpinner<1>>(bareTime));
        else bare.push_back(std::make_unique<MixedBareSpinner<0>>(bareTime));
    }
    timeInTurns(state, engine, bare);
}
BENCHMARK(EngineVsMixedBareLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void FrameWithUpdatingComponents(benchmark::State& state) {
    Engine engine;
    const auto n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) engine.createObject("spinner").addComponent<Spinner>();
    engine.frame(1.0f / 60);
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["ns_per_component"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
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
    state.counters["ns_per_routine"] =
        benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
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
