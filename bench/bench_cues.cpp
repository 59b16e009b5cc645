// What the HUD's cues cost a frame: the cue board's pass (brackets, arrows,
// lead rings, the range ray) and the drawing it hands to its HUD, in the
// heaviest real level with the launcher and with many more targets than any
// level has; and one lead solve on the rocket's worked-out flight.
#include "bench/BenchLevel.h"
#include "content/Content.h"
#include "content/Effects.h"
#include "game/enemies/EnemyStats.h"
#include "game/play/CueBoard.h"
#include "game/play/GameManager.h"
#include "game/player/RocketFlight.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void CueBoardPassInALevel(benchmark::State& state) {
    testing_support::TestWorld world;
    startBenchLevel(world, 10);
    world.stepUntil([&] { return GameManager::ins && !GameManager::ins->timeStop; }, 30);
    // Extra targets round the player, in view and out of it.
    for (int i = 0; i < state.range(0); ++i) {
        GameObject& extra = world.create("Extra");
        extra.setActive(false);
        extra.setTag("Enemy");
        const float a = static_cast<float>(i) * 0.7f;
        extra.transform().setPosition(Vec3{40 * std::cos(a), 3 + static_cast<float>(i % 7), 40 * std::sin(a)});
        extra.addComponent<BoxCollider>().size = Vec3{2};
        extra.addComponent<EnemyStats>();
        extra.setActive(true);
    }
    world.step(30);
    auto* board = world.engine().findObjectOfType<CueBoard>();
    for (auto _ : state) board->onLateUpdate();
    state.counters["brackets"] = static_cast<double>(board->state().brackets.size());
    state.counters["arrows"] = static_cast<double>(board->state().arrows.size());
}
BENCHMARK(CueBoardPassInALevel)->Arg(0)->Arg(200)->Unit(benchmark::kMicrosecond);

void LeadSolve(benchmark::State& state) {
    testing_support::TestWorld world;
    const auto flight = RocketFlight::of(world.engine(), *content::effectTemplates(world.engine()).rocket);
    float seconds = 0;
    for (auto _ : state) {
        const auto t = flight->interceptTime(Vec3{0}, Vec3{-20, 18, 90}, Vec3{12, 0, 0});
        seconds += t.value_or(0);
    }
    benchmark::DoNotOptimize(seconds);
}
BENCHMARK(LeadSolve)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
