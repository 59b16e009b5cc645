// What keeping the touch controls clear of the HUD costs in a real level
// (level 1, the controls shown): the check every frame when nothing moved,
// and a whole refit after a change of window, here between a 19.5:9 phone and
// a 4:3 tablet at HUD scale 1.5 (three controls move on the tablet).
#include "bench/BenchLevel.h"
#include "content/Settings.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/controls/TouchControlsFit.h"

#include <benchmark/benchmark.h>

namespace {

struct Level {
    testing_support::TestWorld world;
    engine::NullVideoBackend phone{{2532, 1170}}, tablet{{1024, 768}};
    engine::TouchControlsFit* fit = nullptr;

    Level() {
        world.engine().setVideo(&phone);
        content::Settings settings = content::Settings::load(&world.prefs());
        settings.touchControls = content::TouchControlsMode::Always;
        settings.hudScale = content::Settings::hudScaleRange.max;
        settings.save(world.prefs());
        startBenchLevel(world, 1);
        world.step(2);
        fit = world.engine().find("TouchControls")->getComponent<engine::TouchControlsFit>();
    }
};

void TouchFitFrameWithNothingMoved(benchmark::State& state) {
    Level level;
    for (auto _ : state) level.fit->onLateUpdate();
}
BENCHMARK(TouchFitFrameWithNothingMoved);

void TouchFitRefitAfterTheWindowTurned(benchmark::State& state) {
    Level level;
    bool onTablet = false;
    for (auto _ : state) {
        onTablet = !onTablet;
        level.world.engine().setVideo(onTablet ? static_cast<engine::VideoBackend*>(&level.tablet) : &level.phone);
        level.fit->onLateUpdate();
    }
}
BENCHMARK(TouchFitRefitAfterTheWindowTurned);

} // namespace

BENCHMARK_MAIN();
