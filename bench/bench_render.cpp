// Frame time of the windowed backend at 1280x720: the backend test scene
// (lit meshes, particles, a line, 3D text, UI text, a filled bar, a button),
// the same with 500 more boxes, and a sky of 1,000 aircraft built as the
// levels build theirs, on an X server (the DISPLAY given, or a private Xvfb)
// and with SDL's offscreen driver. A frame is the whole engine frame: update,
// draw, and the copy to the window. "meshDraws" is draw calls of meshes per
// frame.
#include "content/Scenery.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "tests/backend/BackendScene.h"
#include "tests/backend/XvfbDisplay.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace engine;

namespace {

// Points SDL at an X server for the windowed runs; null when there is none.
std::unique_ptr<testing_support::XvfbDisplay>& xServer() {
    static std::unique_ptr<testing_support::XvfbDisplay> server;
    return server;
}

bool useDriver(const std::string& driver) {
    if (driver == "x11" && !std::getenv("DISPLAY")) {
        auto& server = xServer();
        if (!server) server = std::make_unique<testing_support::XvfbDisplay>();
        if (!server->ok()) return false;
        setenv("DISPLAY", server->display().c_str(), 1);
    }
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    return true;
}

// Aircraft in rows facing the camera, every one in view, each with its own
// meshes and materials as the scene builders make them.
void addAircraft(Engine& engine, int count) {
    GameObject& cameraObject = engine.createObject("Sky camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.depth = 5;
    camera.farClipPlane = 2000;
    camera.backgroundColor = Color{0.52f, 0.66f, 0.84f, 1};
    content::addSun(engine);
    constexpr int columns = 40;
    for (int i = 0; i < count; ++i) {
        const Vec3 at{(static_cast<float>(i % columns) - columns / 2) * 13.0f, (static_cast<float>(i / columns) - 12) * 11.0f, 320};
        content::aircraft(nullptr, engine, "Bomber", at, 160.0f + static_cast<float>(i % 7) * 5, Color{0.30f, 0.32f, 0.36f, 1});
    }
}

void sceneFrame(benchmark::State& state, const std::string& driver, int extraBoxes, int aircraft = 0) {
    if (!useDriver(driver)) {
        state.SkipWithError("no X server and Xvfb cannot start");
        return;
    }
    WindowConfig config;
    config.vsync = false;
    auto video = SdlVideoBackend::create(config);
    if (!video) {
        state.SkipWithError("no window");
        return;
    }
    Engine engine;
    engine.setVideo(video.get());
    backend_test::BackendScene scene(engine);
    auto boxMesh = Mesh::box(Vec3{0.3f});
    auto boxMaterial = Material::make({0.7f, 0.7f, 0.75f, 1});
    for (int i = 0; i < extraBoxes; ++i) {
        GameObject& b = engine.createObject("Crate");
        b.transform().setPosition({static_cast<float>(i % 25) * 0.6f - 7.2f, 0.15f, static_cast<float>(i / 25) * 0.6f + 2});
        b.addComponent<MeshRenderer>(boxMesh, boxMaterial);
    }
    addAircraft(engine, aircraft);
    for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60); // uploads and caches warm up
    const long drawsBefore = video->meshDrawCalls();
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshDraws"] = static_cast<double>(video->meshDrawCalls() - drawsBefore) / static_cast<double>(state.iterations());
    state.SetLabel(video->rendererName());
}

void BM_SceneFrameXvfb(benchmark::State& state) { sceneFrame(state, "x11", 0); }
void BM_SceneFrameOffscreen(benchmark::State& state) { sceneFrame(state, "offscreen", 0); }
void BM_SceneWith500BoxesXvfb(benchmark::State& state) { sceneFrame(state, "x11", 500); }
void BM_Aircraft1000Xvfb(benchmark::State& state) { sceneFrame(state, "x11", 0, 1000); }

BENCHMARK(BM_SceneFrameXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneWith500BoxesXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Aircraft1000Xvfb)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
