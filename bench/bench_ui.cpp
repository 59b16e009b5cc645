// Headless cost of a large UI: 2,000 widgets (panels of buttons with labels,
// a filled bar each) on one canvas. Measures what a frame costs the engine
// with them (fades running), what building the backend's draw list costs,
// and a pointer hit-test.
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <benchmark/benchmark.h>

using namespace engine;

namespace {

// The panels fill a grid of 10 columns and 10 rows, each cell 128 by 72, which is exactly 1280 by
// 720. Panel 100 would start an eleventh row at y 720.
constexpr int panels = 100;
constexpr int buttonsPerPanel = 9;

// 100 panels x (background, title, bar, 9 x (button image + label)) = 2,100 graphics.
std::vector<Graphic*> buildWidgets(Engine& engine) {
    // Borrowed pointers: the components belong to the engine's objects, so the list must not be
    // used after the engine is gone.
    std::vector<Graphic*> graphics;
    GameObject& root = engine.createObject("Canvas");
    root.addComponent<Canvas>();
    auto place = [&](const std::string& name, Transform& parent, Vec2 at, Vec2 size) -> GameObject& {
        GameObject& o = engine.createObject(name, &parent);
        o.addComponent<RectTransform>().place({0, 0}, at, size, {0, 0});
        return o;
    };
    for (int p = 0; p < panels; ++p) {
        GameObject& panel = place("Panel", root.transform(),
                                  {static_cast<float>(p % 10) * 128, static_cast<float>(p / 10) * 72}, {128, 72});
        graphics.push_back(&panel.addComponent<Image>());
        graphics.push_back(
            &place("Title", panel.transform(), {4, 2}, {120, 12}).addComponent<Text>("Panel " + std::to_string(p), 10));
        Image& bar = place("Bar", panel.transform(), {4, 60}, {120, 8}).addComponent<Image>();
        bar.type = ImageType::Filled;
        // Gives each bar its own fill, from 0 for the first panel to 0.99 for the last; panel 25
        // gets 0.25.
        bar.setFillAmount(static_cast<float>(p) / panels);
        graphics.push_back(&bar);
        for (int b = 0; b < buttonsPerPanel; ++b) {
            // Three columns and three rows: button 5 is column 2, row 1, placed at (84, 30). The
            // last row ends at 16 + 28 + 12 = 56, just above the bar at 60.
            GameObject& button =
                place("Button", panel.transform(),
                      {4 + static_cast<float>(b % 3) * 40, 16 + static_cast<float>(b / 3) * 14}, {38, 12});
            graphics.push_back(&button.addComponent<Image>());
            button.addComponent<Button>();
            graphics.push_back(&place("Label", button.transform(), {0, 0}, {38, 12}).addComponent<Text>("Go", 8));
        }
    }
    return graphics;
}

void UiDrawList(benchmark::State& state) {
    testing_support::TestWorld world;
    const auto graphics = buildWidgets(world.engine());
    UiSystem& ui = world.engine().system<UiSystem>();
    // Lives outside the loop so that storage grown by one pass can serve the next.
    std::vector<UiDrawItem> items;
    for (auto _ : state) {
        ui.drawList(world.engine().screenSize(), items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["items"] = static_cast<double>(items.size());
    // The inverted rate is time divided by graphics times iterations, in seconds: a 210 us pass
    // over 2,100 graphics gives 1e-7, which the console prints as 100n.
    state.counters["ns_per_widget"] =
        benchmark::Counter(static_cast<double>(graphics.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(UiDrawList)->Unit(benchmark::kMicrosecond);

void UiHitTest(benchmark::State& state) {
    testing_support::TestWorld world;
    buildWidgets(world.engine());
    UiSystem& ui = world.engine().system<UiSystem>();
    float x = 0;
    for (auto _ : state) {
        // Steps across in sevens up to 1274, then returns to 0, so the tests land on different
        // columns.
        x = x > 1270 ? 0 : x + 7;
        benchmark::DoNotOptimize(ui.hitTest({x, 360}));
    }
}
BENCHMARK(UiHitTest)->Unit(benchmark::kMicrosecond);

// A whole headless frame with every graphic cross-fading (each fade is a
// routine), plus the draw list a windowed frame would build.
void UiFrameWithFades(benchmark::State& state) {
    testing_support::TestWorld world;
    const auto graphics = buildWidgets(world.engine());
    UiSystem& ui = world.engine().system<UiSystem>();
    std::vector<UiDrawItem> items;
    bool out = true;
    int frame = 0;
    for (auto _ : state) {
        // Frame 0 fades everything to 0.2, frame 60 back to 1, and so on. At 60 steps a second a
        // fade lasts about 30 frames, so the mean covers fading and resting frames alike.
        if (frame++ % 60 == 0) {
            for (Graphic* g : graphics) g->crossFadeAlpha(out ? 0.2f : 1.0f, 0.5f, false);
            out = !out;
        }
        // Stepping first lets the draw list see this frame's alphas.
        world.step();
        ui.drawList(world.engine().screenSize(), items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["widgets"] = static_cast<double>(graphics.size());
}
BENCHMARK(UiFrameWithFades)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
