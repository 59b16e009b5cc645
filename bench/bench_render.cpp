// Frame time of the windowed backend at 1280x720: the backend test scene
// (lit meshes, particles, a line, 3D text, UI text, a filled bar, a button),
// the same with 500 more boxes, and a sky of 1,000 aircraft built as the
// levels build theirs, and a level's HUD with its touch pads under an open
// mission card over an empty sky, and three explosions' flashes on a level's
// ground seen from a player's eye, on an X server (the DISPLAY given, or a
// private Xvfb) and with SDL's offscreen driver. A frame is the whole engine frame: update,
// draw, and the copy to the window. "meshDraws" is draw calls of meshes per
// frame, "meshTriangles" the triangles they drew.
#include "content/Scenery.h"
#include "content/Widgets.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "tests/platform/backend/BackendScene.h"
#include "tests/platform/backend/XvfbDisplay.h"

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
    if (count == 0) return; // the sky camera would hide the test scene
    GameObject& cameraObject = engine.createObject("Sky camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    camera.depth = 5;
    camera.farClipPlane = 2000;
    camera.backgroundColor = Color{0.52f, 0.66f, 0.84f, 1};
    content::addSun(engine);
    constexpr int columns = 40;
    for (int i = 0; i < count; ++i) {
        const Vec3 at{(static_cast<float>(i % columns) - columns / 2) * 13.0f,
                      (static_cast<float>(i / columns) - 12) * 11.0f, 320};
        content::aircraft(nullptr, engine, "Bomber", at, 160.0f + static_cast<float>(i % 7) * 5,
                          Color{0.30f, 0.32f, 0.36f, 1});
    }
}

// What a level shows in front of its 3D view while a mission card is open:
// the top bar with its labels, the touch pads with their captions, and the
// card over a full-screen shade.
void addHud(Engine& engine) {
    using namespace content;
    GameObject& canvas = canvasObject(engine, "Hud");
    GameObject& top =
        panel(canvas, "Top bar", Color{0.05f, 0.07f, 0.10f, 0.55f}, {{0.5f, 0}, {0, 40}, {1280, 80}}).gameObject();
    label(top, "Base", "BASE", 20, {{0, 0}, {150, 22}, {200, 24}}, TextAnchor::MiddleLeft, palette::dim);
    bar(top, "Base health", {{0, 0}, {200, 52}, {300, 22}}, palette::accept).setFillAmount(0.8f);
    label(top, "Time", "01:01", 52, {{0.5f, 0}, {0, 40}, {240, 60}});
    label(top, "Targets", "TARGETS", 20, {{1, 0}, {-120, 22}, {200, 24}}, TextAnchor::MiddleCenter, palette::dim);
    label(top, "Count", "8", 34, {{1, 0}, {-120, 54}, {200, 40}});
    const char* pads[] = {"FIRE", "AIM", "JUMP", "CROUCH", "RELOAD", "RUN", "GRENADE", "MELEE"};
    for (int i = 0; i < 8; ++i) {
        const Place place{
            {1, 1}, {-90.0f - static_cast<float>(i % 4) * 120, -90.0f - static_cast<float>(i / 4) * 130}, {100, 100}};
        GameObject& pad = panel(canvas, pads[i], Color{1, 1, 1, 0.35f}, place).gameObject();
        label(pad, "Caption", pads[i], 18, fill);
    }
    panel(canvas, "Stick", Color{1, 1, 1, 0.35f}, {{0, 1}, {190, -190}, {220, 220}});
    GameObject& card = modal(canvas, "Mission", "MISSION", {720, 360});
    label(card, "Text", "Everything they have left is coming at once. Hold the base.", 28,
          {{0.5f, 0.5f}, {0, 0}, {640, 160}});
    card.transform().parent()->gameObject().setActive(true);
}

std::unique_ptr<SdlVideoBackend> openWindow(benchmark::State& state, const std::string& driver) {
    if (!useDriver(driver)) {
        state.SkipWithError("no X server and Xvfb cannot start");
        return nullptr;
    }
    WindowConfig config;
    config.vsync = false;
    auto video = SdlVideoBackend::create(config);
    if (!video) state.SkipWithError("no window");
    return video;
}

void measureFrames(benchmark::State& state, Engine& engine, SdlVideoBackend& video) {
    for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60); // uploads and caches warm up
    const long drawsBefore = video.meshDrawCalls(), trianglesBefore = video.meshTrianglesDrawn();
    for (auto _ : state) engine.frame(1.0f / 60);
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["meshDraws"] =
        static_cast<double>(video.meshDrawCalls() - drawsBefore) / static_cast<double>(state.iterations());
    state.counters["meshTriangles"] =
        static_cast<double>(video.meshTrianglesDrawn() - trianglesBefore) / static_cast<double>(state.iterations());
    state.SetLabel(video.rendererName());
}

void sceneFrame(benchmark::State& state, const std::string& driver, int extraBoxes, int aircraft = 0, bool hud = false,
                float renderScale = 1) {
    auto video = openWindow(state, driver);
    if (!video) return;
    video->setRenderScale(renderScale);
    Engine engine;
    engine.setVideo(video.get());
    backend_test::BackendScene scene(engine);
    auto boxMesh = Mesh::box(Vec3{0.3f});
    auto boxMaterial = Material::make({0.7f, 0.7f, 0.75f, 1});
    for (int i = 0; i < extraBoxes; ++i) {
        GameObject& b = engine.createObject("Crate");
        b.transform().setPosition(
            {static_cast<float>(i % 25) * 0.6f - 7.2f, 0.15f, static_cast<float>(i / 25) * 0.6f + 2});
        b.addComponent<MeshRenderer>(boxMesh, boxMaterial);
    }
    addAircraft(engine, aircraft);
    if (hud) addHud(engine);
    measureFrames(state, engine, *video);
}

// A player's eye over a level's ground, looking level at three explosions'
// flashes (their reach as the game gives it) 25 to 40 m ahead.
void BM_FlashesOnTheGroundXvfb(benchmark::State& state) {
    auto video = openWindow(state, "x11");
    if (!video) return;
    Engine engine;
    engine.setVideo(video.get());
    GameObject& eye = engine.createObject("Camera");
    eye.addComponent<Camera>().backgroundColor = Color{0.52f, 0.66f, 0.84f, 1};
    eye.transform().setPosition({0, 1.7f, 0});
    content::addSun(engine);
    content::ground(engine, 400, Color{0.34f, 0.48f, 0.27f, 1});
    for (const Vec3& at : {Vec3{-8, 0.5f, 25}, Vec3{4, 0.5f, 32}, Vec3{12, 0.5f, 40}}) {
        GameObject& flash = engine.createObject("Flash");
        flash.transform().setPosition(at);
        Light& light = flash.addComponent<Light>();
        light.type = LightType::Point;
        light.color = Color{1.0f, 0.65f, 0.3f, 1};
        light.intensity = 4;
        light.range = 18;
    }
    measureFrames(state, engine, *video);
}

void BM_SceneFrameXvfb(benchmark::State& state) { sceneFrame(state, "x11", 0); }
void BM_SceneFrameOffscreen(benchmark::State& state) { sceneFrame(state, "offscreen", 0); }
void BM_SceneWith500BoxesXvfb(benchmark::State& state) { sceneFrame(state, "x11", 500); }
void BM_Aircraft1000Xvfb(benchmark::State& state) { sceneFrame(state, "x11", 0, 1000); }
void BM_LevelHudXvfb(benchmark::State& state) { sceneFrame(state, "x11", 0, 0, true); }
// The 3D view drawn at half size and stretched onto the window under the UI.
void BM_LevelHudHalfScaleXvfb(benchmark::State& state) { sceneFrame(state, "x11", 0, 0, true, 0.5f); }

BENCHMARK(BM_SceneFrameXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneFrameOffscreen)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SceneWith500BoxesXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Aircraft1000Xvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelHudXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LevelHudHalfScaleXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FlashesOnTheGroundXvfb)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
