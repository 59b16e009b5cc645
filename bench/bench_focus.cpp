// What the keys' button focus costs when it looks for the buttons it can
// reach: once per key press, and every eighth frame while a keys player has
// nothing focused (a level in play). The real paused level, and 900 buttons
// on one canvas.
#include "bench/BenchLevel.h"
#include "content/Content.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

void FocusLookInAPausedLevel(benchmark::State& state) {
    testing_support::TestWorld world;
    startBenchLevel(world, 10);
    world.step(30);
    if (UIManager::ins) UIManager::ins->Pause();
    world.step(3);
    auto* focus = world.engine().findObjectOfType<ButtonFocus>();
    std::size_t found = 0;
    for (auto _ : state) found = focus->reachableButtons().size();
    state.counters["buttons"] = static_cast<double>(found);
}
BENCHMARK(FocusLookInAPausedLevel)->Unit(benchmark::kMicrosecond);

void FocusLookAmong900Buttons(benchmark::State& state) {
    testing_support::TestWorld world;
    GameObject& root = world.create("Canvas");
    root.addComponent<Canvas>();
    for (int i = 0; i < 900; ++i) {
        GameObject& b = world.create("Button", &root.transform());
        b.addComponent<RectTransform>().place(
            {0, 0}, {static_cast<float>(i % 30) * 42, static_cast<float>(i / 30) * 24}, {40, 22}, {0, 0});
        b.addComponent<Image>();
        b.addComponent<Button>();
    }
    auto& focus = world.create("Focus").addComponent<ButtonFocus>();
    world.step();
    std::size_t found = 0;
    for (auto _ : state) found = focus.reachableButtons().size();
    state.counters["buttons"] = static_cast<double>(found);
}
BENCHMARK(FocusLookAmong900Buttons)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
