// The windowed renderer draws the scene it is given: lit meshes with the
// colour the lighting should give, particles, a line, 3D text, a sprite, and
// the UI on top (text, a half-filled bar, a picture, a button), with the
// offscreen SDL driver and on a real X server (Xvfb).
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "platform/render/FarModel.h"
#include "tests/platform/backend/BackendScene.h"
#include "tests/platform/backend/ScreenshotSupport.h"
#include "tests/platform/backend/XvfbDisplay.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

using namespace engine;
using namespace backend_test;

namespace {

constexpr float frame = 1.0f / 60.0f;

// CTest runs each test in a process of its own, side by side, and two tests
// may pick the same name: the process id keeps their pictures apart.
std::filesystem::path shotPath(const std::string& name) {
    return std::filesystem::path(testing::TempDir()) / ("brasmoor-" + std::to_string(getpid()) + "-" + name + ".png");
}

WindowConfig testWindow(bool gles = false) {
    WindowConfig config;
    config.gles = gles;
    config.title = "Brasmoor test";
    config.vsync = false;
    config.readBack = true;
    return config;
}

// An offscreen window and an engine drawing into it; the engine goes first.
struct OffscreenView {
    std::unique_ptr<SdlVideoBackend> window;
    Engine engine;
};

// Null when the window cannot be opened.
std::unique_ptr<OffscreenView> openOffscreen(WindowConfig config = testWindow()) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto window = SdlVideoBackend::create(config);
    if (!window) return nullptr;
    auto view = std::make_unique<OffscreenView>();
    view->window = std::move(window);
    view->engine.setVideo(view->window.get());
    return view;
}

void renderSceneAndCheck(const std::string& name, bool gles = false, float renderScale = 1.0f) {
    testing_support::LogCapture log;
    auto video = SdlVideoBackend::create(testWindow(gles));
    ASSERT_TRUE(video) << "no window with the "
                       << (std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "default") << " driver";
    video->setRenderScale(renderScale);
    Engine engine;
    engine.setVideo(video.get());
    BackendScene scene(engine);
    for (int i = 0; i < 3; ++i) engine.frame(frame);
    EXPECT_EQ(video->framesRendered(), 3);
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    EXPECT_EQ(log.contains("OpenGL ES"), gles) << "the context asked for";

    const auto file = shotPath(name);
    ASSERT_TRUE(video->saveScreenshot(file));
    const Picture shot = Picture::load(file);
    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 720);
    EXPECT_GT(shot.distinctColours(), 200u) << "a blank or flat picture";

    const auto& world = engine.system<RenderWorld>();
    auto pixelOf = [&](const Vec3& p) {
        const Vec3 s = scene.camera->worldToScreenPoint(p);
        return Vec2{s.x, s.y};
    };
    const ScreenRect bar = BackendScene::bar, button = BackendScene::button, icon = BackendScene::icon;
    const Vec3 flag = scene.flag->transform().position();
    const float flagHalf = scene.flag->size.y * 0.5f;
    struct Expected {
        const char* what;
        Vec2 pixel;
        Color colour;
        int tolerance;
    };
    const Expected expected[] = {
        {"sky (camera background)", {1270, 4}, scene.camera->backgroundColor, 2},
        {"box front, lit", pixelOf(scene.boxFrontCentre), scene.expectedBoxFront(world), 8},
        {"particles", pixelOf(scene.particles->transform().position()), BackendScene::particleColor, 12},
        {"line", pixelOf(scene.lineSample), BackendScene::lineColor, 12},
        {"bar, filled half", {bar.x + bar.width * 0.25f, bar.y + bar.height * 0.5f}, BackendScene::barColor, 3},
        {"bar, empty half", {bar.x + bar.width * 0.75f, bar.y + bar.height * 0.5f}, BackendScene::barBackground, 3},
        {"button", {button.x + 8, button.y + 8}, BackendScene::buttonColor, 3},
        {"sprite, top", pixelOf(flag + Vec3{0, flagHalf * 0.95f, 0}), BackendScene::pictureTop, 12},
        {"sprite, bottom", pixelOf(flag - Vec3{0, flagHalf * 0.95f, 0}), BackendScene::pictureBottom, 12},
        {"UI picture, top", {icon.x + 60, icon.y + 1}, BackendScene::pictureTop, 6},
        {"UI picture, bottom", {icon.x + 60, icon.y + icon.height - 1}, BackendScene::pictureBottom, 6},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        const Rgb got = shot.at(e.pixel.x, e.pixel.y), want = Rgb::of(e.colour);
        EXPECT_LE(got.distance(want), e.tolerance)
            << "at " << e.pixel.x << "," << e.pixel.y << ": " << got << " not " << want;
    }

    // Text: white glyphs in the score label and above the scene, dark ones on the button.
    const ScreenRect label = BackendScene::label;
    EXPECT_GT(shot.count(int(label.x), int(label.y), int(label.width), int(label.height), {255, 255, 255}, 30), 150);
    const Vec2 title = pixelOf(scene.title->transform().position());
    EXPECT_GT(shot.count(int(title.x) - 150, int(title.y) - 30, 300, 60, {255, 255, 255}, 30), 150);
    EXPECT_GT(shot.count(int(button.x), int(button.y), int(button.width), int(button.height), {0, 0, 0}, 40), 80);
    // The label's glyphs do not spill outside its row.
    EXPECT_EQ(shot.count(0, int(label.y + label.height) + 2, 640, 20, {255, 255, 255}, 30), 0);
}

TEST(SdlVideoBackend, OffscreenScreenshotShowsTheScene) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    renderSceneAndCheck("render-offscreen");
}

TEST(SdlVideoBackend, SameSceneOnOpenGlEs3) {
    // The shaders and calls are the subset a phone's GLES 3 has.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    renderSceneAndCheck("render-gles", true);
}

// Two by two blocks of pixels, from even places, that are not all one colour,
// in the middle of the backend scene, where its UI draws nothing.
int unevenBlocksMidScene(const Picture& shot) {
    int uneven = 0;
    for (int y = 200; y < 560; y += 2)
        for (int x = 460; x < 820; x += 2)
            uneven += shot.at(x + 1, y) != shot.at(x, y) || shot.at(x, y + 1) != shot.at(x, y) ||
                shot.at(x + 1, y + 1) != shot.at(x, y);
    return uneven;
}

TEST(SdlVideoBackend, SceneDrawnSmallerLooksTheSameAndTheUiStaysSharp) {
    // The 3D view at a lower render scale is stretched to the whole window;
    // the UI and its text are drawn at the window's own size on top.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    for (const float scale : {0.5f, 0.7f}) {
        SCOPED_TRACE(scale);
        const std::string name = "render-scaled-" + std::to_string(int(scale * 100));
        renderSceneAndCheck(name, false, scale);
        // At half size each pixel of the view is copied onto two by two of
        // the window's, unblurred; at other sizes it is filtered. Counted in
        // the middle of the scene, where no UI is drawn over it.
        const Picture shot = Picture::load(shotPath(name));
        ASSERT_EQ(shot.width, 1280);
        const int blurredBlocks = unevenBlocksMidScene(shot);
        if (scale == 0.5f) EXPECT_EQ(blurredBlocks, 0);
        else EXPECT_GT(blurredBlocks, 100) << "the middle of the scene is flat: nothing shows the filtering";
    }
}

TEST(SdlVideoBackend, WithoutReadBackTheFrameGoesToTheWindowAndNoScreenshotIsPromised) {
    testing_support::LogCapture log;
    WindowConfig config = testWindow();
    config.readBack = false;
    auto view = openOffscreen(config);
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    BackendScene scene(engine);
    for (int i = 0; i < 3; ++i) engine.frame(frame);
    EXPECT_EQ(video->framesRendered(), 3);
    EXPECT_FALSE(video->saveScreenshot(shotPath("no-read-back")));
    EXPECT_TRUE(log.contains("without read-back"));
    EXPECT_EQ(log.errors().size(), 1u) << "no driver error while drawing into the window";
}

TEST(SdlVideoBackend, XvfbScreenshotShowsTheScene) {
    testing_support::XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << "Xvfb cannot start here: " << xvfb.error();
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    renderSceneAndCheck("render-xvfb");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

TEST(SdlVideoBackend, AHeldViewStaysUnderAUiDrawnAnewUntilACameraMovesOrTimeRuns) {
    // The game holds the view while paused under its menu.
    for (const float scale : {1.0f, 0.5f}) {
        SCOPED_TRACE(scale);
        auto view = openOffscreen();
        ASSERT_TRUE(view);
        SdlVideoBackend* video = view->window.get();
        video->setRenderScale(scale);
        Engine& engine = view->engine;
        BackendScene scene(engine);
        engine.frame(frame);
        // The game's pause lets its clock creep at a thousandth of real time.
        const float paused = 0.001f;
        engine.time().timeScale = paused;
        video->holdView(true);
        const Vec3 boxPixel = scene.camera->worldToScreenPoint(scene.boxFrontCentre);
        const ScreenRect bar = BackendScene::bar;
        auto shot = [&](const char* name) {
            EXPECT_TRUE(video->saveScreenshot(shotPath(name)));
            return Picture::load(shotPath(name));
        };
        auto boxShows = [&](const Picture& picture) {
            const Rgb at = picture.at(boxPixel.x, boxPixel.y);
            return at.distance(Rgb::of(scene.expectedBoxFront(engine.system<RenderWorld>()))) <= 10;
        };
        engine.frame(frame); // the pause's first frame is drawn, and kept
        EXPECT_FALSE(video->viewWasHeld());

        scene.box->transform().setPosition(scene.box->transform().position() + Vec3{0, 40, 0});
        scene.fill->setFillAmount(1);
        engine.frame(frame);
        EXPECT_TRUE(video->viewWasHeld());
        const Picture held = shot("held");
        EXPECT_TRUE(boxShows(held)) << "the kept view still shows the box where it was";
        const Rgb barEnd = held.at(bar.x + bar.width * 0.75f, bar.y + bar.height * 0.5f);
        EXPECT_LE(barEnd.distance(Rgb::of(BackendScene::barColor)), 3) << barEnd << ": the UI is drawn anew";

        struct Change {
            const char* what;
            std::function<void()> make;
        };
        const Change changes[] = {
            {"the camera moves",
             [&] {
                 scene.camera->transform().setPosition(scene.camera->transform().position() + Vec3{0, 0, -0.01f});
             }},
            {"time runs", [&] { engine.time().timeScale = 1; }},
            {"the hold ends", [&] { video->holdView(false); }},
        };
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            engine.time().timeScale = paused;
            video->holdView(true);
            engine.frame(frame), engine.frame(frame); // drawn and kept, then kept
            ASSERT_TRUE(video->viewWasHeld());
            c.make();
            engine.frame(frame);
            EXPECT_FALSE(video->viewWasHeld());
            EXPECT_FALSE(boxShows(shot("drawn"))) << "the view is drawn anew, without the box";
        }
    }
}

TEST(SdlVideoBackend, APausedFrameWithNothingChangedIsLeftOnTheWindowUntilTheUiChanges) {
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    BackendScene scene(engine);
    engine.frame(frame);
    engine.time().timeScale = 0.001f;
    video->holdView(true);
    engine.frame(frame); // drawn, and its view kept
    const long drawn = video->framesRendered();
    // Now and then the frame is drawn again all the same.
    constexpr int every = SdlVideoBackend::leaveUnchangedFramesAtMost + 1;
    for (int i = 0; i < 2 * every; ++i) engine.frame(frame);
    EXPECT_EQ(video->framesRendered() - drawn, 2);
    EXPECT_TRUE(video->viewWasHeld());

    Text* score = engine.find("Score")->getComponent<Text>();
    Texture& icon = *engine.find("Icon")->getComponent<Image>()->sprite->texture;
    const ScreenRect bar = BackendScene::bar;
    struct Change {
        const char* what;
        std::function<void()> make;
        Vec2 pixel;
        Rgb shows;
    };
    const Change changes[] = {
        {"a bar fills",
         [&] { scene.fill->setFillAmount(1); },
         {bar.x + bar.width * 0.75f, bar.y + bar.height * 0.5f},
         Rgb::of(BackendScene::barColor)},
        {"a picture's pixels change",
         [&] {
             for (int y = 0; y < icon.height(); ++y)
                 for (int x = 0; x < icon.width(); ++x) icon.setPixel(x, y, Color::red());
         },
         {BackendScene::icon.x + 60, BackendScene::icon.y + 1},
         Rgb::of(Color::red())},
        {"a label's text changes", [&] { score->text = "Score 1300"; }, {}, {}},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) engine.frame(frame);
        const long before = video->framesRendered();
        c.make();
        engine.frame(frame);
        EXPECT_EQ(video->framesRendered(), before + 1);
        if (c.pixel == Vec2{}) continue;
        ASSERT_TRUE(video->saveScreenshot(shotPath("paused-change")));
        const Rgb at = Picture::load(shotPath("paused-change")).at(c.pixel.x, c.pixel.y);
        EXPECT_LE(at.distance(c.shows), 3) << at;
    }
}

TEST(SdlVideoBackend, UnderADarkShadeOverTheWholeWindowTheViewIsDrawnAtHalfSize) {
    struct Case {
        const char* what;
        float shade, renderScale;
        bool halved;
    };
    const Case cases[] = {
        {"a dialog's dark shade", 0.8f, 1.0f, true},
        {"a light shade", 0.5f, 1.0f, false},
        {"a view already smaller", 0.8f, 0.4f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto view = openOffscreen();
        ASSERT_TRUE(view);
        SdlVideoBackend* video = view->window.get();
        video->setRenderScale(c.renderScale);
        Engine& engine = view->engine;
        BackendScene scene(engine);
        engine.frame(frame);
        EXPECT_FALSE(video->viewWasVeiled());
        GameObject& canvas = *engine.find("Canvas");
        BackendScene::image(engine, canvas, "Shade", {0, 0, 1280, 720}, Color{0, 0, 0, c.shade});
        // A dialog's box over the shade, its left edge on an odd pixel.
        constexpr ScreenRect box{901, 301, 100, 100};
        BackendScene::image(engine, canvas, "Box", box, Color::white());
        engine.frame(frame);
        EXPECT_EQ(video->viewWasVeiled(), c.halved);
        ASSERT_TRUE(video->saveScreenshot(shotPath("shaded")));
        Picture shot = Picture::load(shotPath("shaded"));
        if (c.halved) EXPECT_EQ(unevenBlocksMidScene(shot), 0);
        else EXPECT_GT(unevenBlocksMidScene(shot), 100);
        // The UI over the shade stays sharp; the UI under it shows through, dimmed.
        EXPECT_EQ(shot.at(box.x, box.y + 50), (Rgb{255, 255, 255}));
        EXPECT_NE(shot.at(box.x - 1, box.y + 50), (Rgb{255, 255, 255}));
        const ScreenRect bar = BackendScene::bar;
        auto barEnd = [&](const Picture& picture) {
            return picture.at(bar.x + bar.width * 0.75f, bar.y + bar.height * 0.5f);
        };
        EXPECT_LE(barEnd(shot).distance(Rgb::of(BackendScene::barBackground * (1 - c.shade))), 3) << barEnd(shot);
        // Paused, the view kept with the UI under the shade: a change there is drawn.
        engine.time().timeScale = 0.001f;
        video->holdView(true);
        engine.frame(frame), engine.frame(frame);
        scene.fill->setFillAmount(1);
        engine.frame(frame);
        ASSERT_TRUE(video->saveScreenshot(shotPath("shaded")));
        shot = Picture::load(shotPath("shaded"));
        EXPECT_LE(barEnd(shot).distance(Rgb::of(BackendScene::barColor * (1 - c.shade))), 3) << barEnd(shot);
    }
}

TEST(SdlVideoBackend, CamerasDrawInDepthOrderWithTheirLayers) {
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    EXPECT_FALSE(video->saveScreenshot(shotPath("nothing-drawn"))) << "a screenshot before any frame";

    // The world camera sees a grey wall; the weapon camera (drawn later,
    // clearing only depth) sees a green box on its own layer that sits behind
    // the wall in world space.
    constexpr int weaponLayer = 8;
    GameObject& worldCam = engine.createObject("World camera");
    worldCam.transform().setPosition({0, 0, -5});
    Camera& world = worldCam.addComponent<Camera>();
    world.cullingMask &= ~(1u << weaponLayer);
    GameObject& weaponCam = engine.createObject("Weapon camera");
    weaponCam.transform().setPosition({0, 0, -5});
    Camera& weapon = weaponCam.addComponent<Camera>();
    weapon.depth = 1;
    weapon.clearFlags = CameraClear::DepthOnly;
    weapon.cullingMask = 1u << weaponLayer;

    GameObject& wall = engine.createObject("Wall");
    wall.addComponent<MeshRenderer>(Mesh::box({20, 20, 0.2f}), Material::make(Color::gray(), true));
    GameObject& gun = engine.createObject("Gun");
    gun.setLayer(weaponLayer);
    gun.transform().setPosition({0, 0, 3});
    gun.addComponent<MeshRenderer>(Mesh::box(Vec3{1}), Material::make(Color::green(), true));

    struct Case {
        const char* what;
        bool weaponCamera;
        Color centre;
    };
    const Case cases[] = {{"both cameras", true, Color::green()}, {"world camera only", false, Color::gray()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        weapon.setEnabled(c.weaponCamera);
        engine.frame(frame);
        ASSERT_TRUE(video->saveScreenshot(shotPath("cameras")));
        const Picture shot = Picture::load(shotPath("cameras"));
        ASSERT_EQ(shot.width, 1280);
        EXPECT_LE(shot.at(640, 360).distance(Rgb::of(c.centre)), 2) << shot.at(640, 360);
        EXPECT_LE(shot.at(20, 20).distance(Rgb::of(Color::gray())), 2) << shot.at(20, 20);
    }
}

} // namespace

namespace {

TEST(SdlVideoBackend, MeshesPartlyInViewAreDrawn) {
    // Culling must keep anything that reaches into the view, even when its
    // centre is off screen or behind the camera.
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    engine.createObject("Camera").addComponent<Camera>().backgroundColor = Color::black();
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        Vec3 position;
        Color colour;
        Vec2 pixel;
    };
    const Case cases[] = {
        {"box whose centre is right of the view", Mesh::box(Vec3{2}), {5.8f, 0, 5}, Color::red(), {1278, 360}},
        {"floor whose centre is behind the camera", Mesh::plane(40, 40), {0, -1, -15}, Color::blue(), {640, 715}},
    };
    for (const Case& c : cases) {
        GameObject& o = engine.createObject(c.what);
        o.transform().setPosition(c.position);
        o.addComponent<MeshRenderer>(c.mesh, Material::make(c.colour, true));
    }
    engine.frame(frame);
    ASSERT_TRUE(video->saveScreenshot(shotPath("culling")));
    const Picture shot = Picture::load(shotPath("culling"));
    ASSERT_EQ(shot.width, 1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_LE(shot.at(c.pixel.x, c.pixel.y).distance(Rgb::of(c.colour)), 2) << shot.at(c.pixel.x, c.pixel.y);
    }
}

} // namespace

namespace {

TEST(SdlVideoBackend, SeeThroughSurfacesBlendOverWhatIsBehind) {
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    engine.createObject("Camera").addComponent<Camera>();
    // The glass comes first in the scene, yet must be drawn after the wall behind it.
    GameObject& glass = engine.createObject("Glass");
    glass.transform().setPosition({-2, 0, 5});
    glass.addComponent<MeshRenderer>(Mesh::box(Vec3{1}), Material::make(Color::white().withAlpha(0.5f), true));
    GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({0, 0, 10});
    wall.addComponent<MeshRenderer>(Mesh::box({40, 40, 0.1f}), Material::make(Color::red(), true));
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    Image& veil = backend_test::BackendScene::image(engine, canvas, "Veil", {1000, 100, 200, 200}, Color::white());
    veil.setFadeAlpha(0.5f);
    engine.frame(frame);

    ASSERT_TRUE(video->saveScreenshot(shotPath("blending")));
    const Picture shot = Picture::load(shotPath("blending"));
    ASSERT_EQ(shot.width, 1280);
    const Vec3 glassPixel = engine.findObjectOfType<Camera>()->worldToScreenPoint({-2, 0, 4.5f});
    const Rgb half{255, 128, 128};
    EXPECT_LE(shot.at(glassPixel.x, glassPixel.y).distance(half), 2) << shot.at(glassPixel.x, glassPixel.y);
    EXPECT_LE(shot.at(1100, 200).distance(half), 2) << shot.at(1100, 200);
    EXPECT_LE(shot.at(640, 360).distance(Rgb{255, 0, 0}), 2) << shot.at(640, 360);
}

TEST(SdlVideoBackend, PanelsOverPanelsLookLikeTheirLayers) {
    // A dialog's box on its full-screen shade, and a tab sticking out of a
    // panel: each pixel shows every layer over it, blended in order, with no
    // seam along an edge.
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    Engine& engine = view->engine;
    const Color sky{0.8f, 0.2f, 0.1f, 1};
    engine.createObject("Camera").addComponent<Camera>().backgroundColor = sky;
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    const Color shadeColour{0.05f, 0.07f, 0.10f, 0.78f}, boxColour{0.16f, 0.19f, 0.25f, 0.94f};
    const Color panelColour{0.2f, 0.6f, 0.3f, 0.5f}, tabColour{0.9f, 0.9f, 0.2f, 0.6f};
    const ScreenRect box{280, 180, 720, 360}, panel{100, 560, 200, 100}, tab{250, 580, 100, 40};
    Image& shade = BackendScene::image(engine, canvas, "Shade", {0, 0, 1280, 720}, shadeColour);
    BackendScene::image(engine, shade.gameObject(), "Box", box, boxColour);
    BackendScene::image(engine, shade.gameObject(), "Panel", panel, panelColour);
    BackendScene::image(engine, shade.gameObject(), "Tab", tab, tabColour);
    engine.frame(frame);
    ASSERT_TRUE(view->window->saveScreenshot(shotPath("panels")));
    const Picture shot = Picture::load(shotPath("panels"));
    ASSERT_EQ(shot.width, 1280);

    auto over = [](const Color& top, const Color& below) {
        return Color{top.r * top.a + below.r * (1 - top.a), top.g * top.a + below.g * (1 - top.a),
                     top.b * top.a + below.b * (1 - top.a), 1};
    };
    const Color shaded = over(shadeColour, sky), boxed = over(boxColour, shaded);
    const Color paneled = over(panelColour, shaded), tabbed = over(tabColour, paneled),
                tabAlone = over(tabColour, shaded);
    struct Expected {
        const char* what;
        int x, y;
        Color colour;
    };
    const int left = 280, top = 180, right = 280 + 720 - 1, bottom = 180 + 360 - 1;
    const Expected expected[] = {
        {"shade", 20, 20, shaded},
        {"box", 640, 360, boxed},
        {"box, left edge", left, 360, boxed},
        {"left of the box", left - 1, 360, shaded},
        {"box, top edge", 640, top, boxed},
        {"above the box", 640, top - 1, shaded},
        {"box, right edge", right, 360, boxed},
        {"right of the box", right + 1, 360, shaded},
        {"box, bottom edge", 640, bottom, boxed},
        {"below the box", 640, bottom + 1, shaded},
        {"box, corner", right, bottom, boxed},
        {"panel", 150, 600, paneled},
        {"tab over the panel", 270, 600, tabbed},
        {"tab beyond the panel", 330, 600, tabAlone},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.what);
        const Rgb got = shot.at(e.x, e.y), want = Rgb::of(e.colour);
        EXPECT_LE(got.distance(want), 2) << "at " << e.x << "," << e.y << ": " << got << " not " << want;
    }
}

} // namespace

namespace {

TEST(SdlVideoBackend, RoundShapesSeenSmallAreDrawnFromTheirCoarseCopy) {
    // A cylinder near the camera and the same far away: the far one costs
    // the triangles of its coarse copy and still shows, in its colour.
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    engine.createObject("Camera").addComponent<Camera>().backgroundColor = Color::black();
    GameObject& drum = engine.createObject("Drum");
    const auto mesh = Mesh::cylinder(0.5f, 1, 16);
    drum.addComponent<MeshRenderer>(mesh, Material::make(Color::red(), true));
    struct Case {
        float distance;
        std::size_t triangles;
    };
    for (const Case c : {Case{4, mesh->triangleCount()}, Case{150, mesh->farVersion->triangleCount()}}) {
        SCOPED_TRACE(c.distance);
        drum.transform().setPosition({0, 0, c.distance});
        engine.frame(frame);
        const long before = video->meshTrianglesDrawn();
        engine.frame(frame);
        EXPECT_EQ(video->meshTrianglesDrawn() - before, static_cast<long>(c.triangles));
        ASSERT_TRUE(video->saveScreenshot(shotPath("far-version")));
        const Picture shot = Picture::load(shotPath("far-version"));
        const Vec3 p = engine.findObjectOfType<Camera>()->worldToScreenPoint(drum.transform().position());
        EXPECT_LE(shot.at(p.x, p.y).distance(Rgb::of(Color::red())), 2) << shot.at(p.x, p.y);
    }
}

TEST(SdlVideoBackend, ColouredPartsOfOneMeshShowTheirColours) {
    // One mesh of two appended boxes, red and blue, under a white material:
    // each shows its vertex colour times the material's, lit or not.
    for (const bool unlit : {true, false}) {
        SCOPED_TRACE(unlit ? "unlit" : "lit");
        auto view = openOffscreen();
        ASSERT_TRUE(view);
        Engine& engine = view->engine;
        Camera& camera = engine.createObject("Camera").addComponent<Camera>();
        camera.backgroundColor = Color::black();
        // Ambient light alone, at full strength, leaves a lit face its colour.
        engine.system<RenderWorld>().ambient = {1, 1, 1};
        auto mesh = std::make_shared<Mesh>();
        mesh->append(*Mesh::box({2, 2, 0.2f}), glm::translate(Mat4{1}, Vec3{-1.5f, 0, 0}), {1, 0, 0, 1})
            .append(*Mesh::box({2, 2, 0.2f}), glm::translate(Mat4{1}, Vec3{1.5f, 0, 0}), {0, 0, 1, 1});
        GameObject& sign = engine.createObject("Sign");
        sign.transform().setPosition({0, 0, 10});
        sign.addComponent<MeshRenderer>(mesh, Material::make(Color::white(), unlit));
        engine.frame(frame);
        ASSERT_TRUE(view->window->saveScreenshot(shotPath("vertex-colours")));
        const Picture shot = Picture::load(shotPath("vertex-colours"));
        const Vec3 left = camera.worldToScreenPoint({-1.5f, 0, 9.9f}),
                   right = camera.worldToScreenPoint({1.5f, 0, 9.9f});
        EXPECT_LE(shot.at(left.x, left.y).distance(Rgb{255, 0, 0}), 2) << shot.at(left.x, left.y);
        EXPECT_LE(shot.at(right.x, right.y).distance(Rgb{0, 0, 255}), 2) << shot.at(right.x, right.y);
    }
}

// On OpenGL and on OpenGL ES 3, whose shading language spells flat faces the same way.
class FarCopy : public testing::TestWithParam<bool> {};

TEST_P(FarCopy, AModelSeenSmallIsDrawnAsOneCopyThatLooksLikeItsParts) {
    // A lit model of three parts in two looks, turned to show several faces:
    // near, its parts are drawn; seen small, its far copy takes one draw and
    // gives the same picture as the parts would, before and after its look
    // changes (a wreck burning).
    testing_support::LogCapture log;
    auto view = openOffscreen(testWindow(GetParam()));
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    Camera& camera = engine.createObject("Camera").addComponent<Camera>();
    camera.backgroundColor = Color::black();
    Light& sun = engine.createObject("Sun").addComponent<Light>();
    sun.transform().setEulerAngles({50, -30, 0});
    GameObject& model = engine.createObject("Model");
    model.transform().setEulerAngles({20, 35, 0});
    FarModel& far = model.addComponent<FarModel>();
    auto hull = Material::make(Color{0.8f, 0.3f, 0.2f, 1}), wings = Material::make(Color{0.2f, 0.4f, 0.9f, 1});
    std::vector<MeshRenderer*> parts{&MeshRenderer::addPart(model.transform(), "Body", Mesh::box({1, 1, 4}), hull),
                                     &MeshRenderer::addPart(model.transform(), "Wing", Mesh::box({6, 0.2f, 1}), wings),
                                     &MeshRenderer::addPart(model.transform(), "Fin", Mesh::box({0.2f, 1, 0.8f}), hull,
                                                            {0, 1, -1.6f}, Vec3{1}, {0, 0, 10})};
    const long partTriangles = 3 * static_cast<long>(Mesh::box()->triangleCount());
    const auto drawn = [&] {
        engine.frame(frame);
        const long draws = video->meshDrawCalls(), triangles = video->meshTrianglesDrawn();
        engine.frame(frame);
        return std::pair{video->meshDrawCalls() - draws, video->meshTrianglesDrawn() - triangles};
    };
    const auto picture = [&](const std::string& name) {
        EXPECT_TRUE(video->saveScreenshot(shotPath(name)));
        return Picture::load(shotPath(name));
    };

    model.transform().setPosition({0, 0, 20});
    EXPECT_EQ(drawn(), (std::pair{3L, partTriangles})) << "near, each part";

    model.transform().setPosition({0, 0, 170});
    for (const char* look : {"as built", "burnt"}) {
        SCOPED_TRACE(look);
        if (std::string(look) == "burnt")
            for (MeshRenderer* part : parts) part->setMaterial(Material::make(Color{0.3f, 0.25f, 0.2f, 1}));
        far.setEnabled(true);
        EXPECT_EQ(drawn(), (std::pair{1L, partTriangles})) << "seen small, one copy";
        const Picture copy = picture("far-copy");
        far.setEnabled(false);
        drawn();
        const Picture partsShot = picture("far-parts");
        int shown = 0, different = 0;
        for (int y = 0; y < copy.height; ++y)
            for (int x = 0; x < copy.width; ++x) {
                shown += partsShot.at(x, y).distance(Rgb{0, 0, 0}) > 2;
                different += copy.at(x, y).distance(partsShot.at(x, y)) > 2;
            }
        EXPECT_GT(shown, 60) << "the model covers some eighty pixels";
        // The same triangles placed in two steps instead of one may differ in
        // the last bit, and so in a pixel or two along an edge.
        EXPECT_LE(different, shown / 50) << different << " of " << shown << " pixels differ";
        const Vec3 centre = camera.worldToScreenPoint(model.transform().position());
        EXPECT_LE(copy.at(centre.x, centre.y).distance(partsShot.at(centre.x, centre.y)), 2);
    }
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
}

INSTANTIATE_TEST_SUITE_P(SdlVideoBackend, FarCopy, testing::Bool(),
                         [](const auto& info) { return info.param ? "OpenGlEs3" : "OpenGl"; });

TEST(SdlVideoBackend, RepeatedMeshesAreDrawnInstancedEachInItsPlace) {
    // A hundred crates, each with its own copy of the same box and its own
    // material of one of two colours, as the scene builders make them: two
    // draws, and every crate where it stands, in its colour.
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    engine.createObject("Camera").addComponent<Camera>().backgroundColor = Color::black();
    struct Crate {
        Vec3 position;
        Color colour;
    };
    std::vector<Crate> crates;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) {
            const Crate c{{-9.0f + 2.0f * i, -4.5f + 1.0f * j, 20}, (i + j) % 2 ? Color::red() : Color::blue()};
            GameObject& o = engine.createObject("Crate");
            o.transform().setPosition(c.position);
            o.transform().setEulerAngles({0, 10.0f * i, 0});
            o.addComponent<MeshRenderer>(Mesh::box(Vec3{0.8f}), Material::make(c.colour, true));
            crates.push_back(c);
        }
    engine.frame(frame);
    const long before = video->meshDrawCalls();
    engine.frame(frame);
    EXPECT_EQ(video->meshDrawCalls() - before, 2) << "one draw per mesh and look";

    ASSERT_TRUE(video->saveScreenshot(shotPath("instanced")));
    const Picture shot = Picture::load(shotPath("instanced"));
    const Camera& camera = *engine.findObjectOfType<Camera>();
    for (const Crate& c : crates) {
        const Vec3 p = camera.worldToScreenPoint(c.position);
        SCOPED_TRACE(testing::Message() << "crate at " << c.position.x << "," << c.position.y);
        EXPECT_LE(shot.at(p.x, p.y).distance(Rgb::of(c.colour)), 2) << shot.at(p.x, p.y);
    }
    // Between the crates the background shows: no copy landed elsewhere.
    const Vec3 gap = camera.worldToScreenPoint({-8, -4, 20});
    EXPECT_LE(shot.at(gap.x, gap.y).distance(Rgb{0, 0, 0}), 2) << shot.at(gap.x, gap.y);
}

} // namespace

namespace {

TEST(SdlVideoBackend, ACameraThatClearsToAColourHidesTheCamerasBeforeIt) {
    // A crate seen by two cameras: the second draws over the first, so when
    // it clears to a colour nothing of the first is drawn at all; when it
    // clears only depth both are.
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    Camera& first = engine.createObject("First").addComponent<Camera>();
    first.backgroundColor = Color::black();
    Camera& second = engine.createObject("Second").addComponent<Camera>();
    second.depth = 1;
    second.backgroundColor = Color::blue();
    second.cullingMask = 0; // sees nothing itself
    GameObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({0, 0, 10});
    const auto mesh = Mesh::box();
    crate.addComponent<MeshRenderer>(mesh, Material::make(Color::red(), true));
    struct Case {
        CameraClear clear;
        long triangles;
        Rgb centre;
    };
    for (const Case c :
         {Case{CameraClear::SolidColor, 0, Rgb::of(Color::blue())},
          Case{CameraClear::DepthOnly, static_cast<long>(mesh->triangleCount()), Rgb::of(Color::red())}}) {
        SCOPED_TRACE(static_cast<int>(c.clear));
        second.clearFlags = c.clear;
        engine.frame(frame);
        const long before = video->meshTrianglesDrawn();
        engine.frame(frame);
        EXPECT_EQ(video->meshTrianglesDrawn() - before, c.triangles);
        ASSERT_TRUE(video->saveScreenshot(shotPath("cameras")));
        const Picture shot = Picture::load(shotPath("cameras"));
        const Vec3 p = first.worldToScreenPoint({0, 0, 10});
        EXPECT_LE(shot.at(p.x, p.y).distance(c.centre), 2) << shot.at(p.x, p.y);
    }
}

TEST(SdlVideoBackend, EverySunAddsItsLight) {
    // The mesh shader is built per number of suns: none leaves a face at the
    // ambient light, and each one more adds its colour.
    struct Case {
        std::vector<Color> suns;
        Rgb expected;
    };
    const Case cases[] = {
        {{}, Rgb{0, 0, 0}},
        {{Color{1, 0, 0, 1}}, Rgb{255, 0, 0}},
        {{Color{1, 0, 0, 1}, Color{0, 1, 0, 1}}, Rgb{255, 255, 0}},
        {{Color{0.2f, 0, 0, 1}, Color{0, 0.2f, 0, 1}, Color{0, 0, 0.2f, 1}}, Rgb{51, 51, 51}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suns.size());
        auto view = openOffscreen();
        ASSERT_TRUE(view);
        Engine& engine = view->engine;
        engine.createObject("Camera").addComponent<Camera>().backgroundColor = Color::black();
        engine.system<RenderWorld>().ambient = {0, 0, 0};
        GameObject& wall = engine.createObject("Wall");
        wall.transform().setPosition({0, 0, 10});
        wall.addComponent<MeshRenderer>(Mesh::box({6, 6, 0.2f}), Material::make(Color::white()));
        for (const Color& colour : c.suns) {
            Light& sun = engine.createObject("Sun").addComponent<Light>();
            sun.color = colour; // shining along +z, onto the wall's face towards the camera
        }
        engine.frame(frame);
        ASSERT_TRUE(view->window->saveScreenshot(shotPath("suns")));
        const Picture shot = Picture::load(shotPath("suns"));
        const Vec3 p = engine.findObjectOfType<Camera>()->worldToScreenPoint({0, 0, 9.9f});
        EXPECT_LE(shot.at(p.x, p.y).distance(c.expected), 3) << shot.at(p.x, p.y);
    }
}

TEST(SdlVideoBackend, TheNearestPointLightLightsTheGroundAndEveryOneWhatIsSmall) {
    // Each light per pixel costs a busy frame as much as the rest of the
    // ground: a face that large takes only the light nearest the eye, per
    // pixel, while small things take every light per vertex, in loops of 1,
    // 2, 4 or 8 slots whose spare slots add nothing. The light's pixels are
    // worked out only in the box its reach covers on screen, and the ground
    // around it is drawn without it: no pixel is left out or drawn apart.
    for (const int count : {1, 2, 3, 5}) {
        SCOPED_TRACE(count);
        auto view = openOffscreen();
        ASSERT_TRUE(view);
        Engine& engine = view->engine;
        GameObject& eye = engine.createObject("Camera");
        eye.addComponent<Camera>().backgroundColor = Color::black();
        eye.transform().setPosition({1, 12, 0});
        eye.transform().setEulerAngles({90, 0, 0}); // looking straight down
        engine.system<RenderWorld>().ambient = {0.2f, 0.2f, 0.2f};
        engine.createObject("Ground").addComponent<MeshRenderer>(Mesh::plane(30, 30), Material::make(Color::white()));
        std::vector<Vec3> spots;
        for (int i = 0; i < count; ++i) {
            const Vec3 spot{-6.0f + 3.0f * static_cast<float>(i), 0, 0};
            GameObject& flash = engine.createObject("Flash");
            flash.transform().setPosition(spot + Vec3{0, 1, 0});
            Light& light = flash.addComponent<Light>();
            light.type = LightType::Point;
            light.range = 2;
            light.color = Color{1, 0.5f, 0, 1};
            GameObject& crate = engine.createObject("Crate");
            crate.transform().setPosition(spot + Vec3{0, 0.2f, 0.8f});
            crate.addComponent<MeshRenderer>(Mesh::box(Vec3{0.4f}), Material::make(Color::white()));
            spots.push_back(spot);
        }
        engine.frame(frame);
        const std::string name = "flashes-" + std::to_string(count);
        ASSERT_TRUE(view->window->saveScreenshot(shotPath(name)));
        const Picture shot = Picture::load(shotPath(name));
        const Camera& camera = *engine.findObjectOfType<Camera>();
        // The eye is over x = 1: the light at 0 is the nearest, or the last when there is none there.
        const float nearest = std::min(0.0f, spots.back().x);
        // The ambient light alone, and 1 m under a light of range 2, straight on, a quarter of its colour more.
        const Rgb ambient{51, 51, 51}, under{51 + 64, 51 + 32, 51};
        for (const Vec3& spot : spots) {
            SCOPED_TRACE(spot.x);
            const Vec3 ground = camera.worldToScreenPoint(spot);
            const Rgb got = shot.at(ground.x, ground.y);
            EXPECT_LE(got.distance(spot.x == nearest ? under : ambient), 6) << got << " on the ground";
            const Vec3 top = camera.worldToScreenPoint(spot + Vec3{0, 0.4f, 0.8f});
            const Rgb lit = shot.at(top.x, top.y);
            EXPECT_GT(lit.r, ambient.r + 15) << lit << " on the crate";
            EXPECT_LE(std::abs(lit.b - ambient.b), 3) << lit << " on the crate";
        }
        // Rows of ground out of the nearest light's reach, through its box on screen and past it: even.
        for (const float z : {-2.5f, 0.0f}) {
            SCOPED_TRACE(z);
            const int row = static_cast<int>(camera.worldToScreenPoint({0, 0, z}).y);
            const int skipFrom = static_cast<int>(camera.worldToScreenPoint({nearest - 2.2f, 0, 0}).x);
            const int skipTo = static_cast<int>(camera.worldToScreenPoint({nearest + 2.2f, 0, 0}).x);
            int uneven = 0;
            for (int x = 0; x < shot.width; ++x)
                if ((z != 0 || x < skipFrom || x > skipTo) && shot.at(x, row).distance(ambient) > 2) ++uneven;
            EXPECT_EQ(uneven, 0) << "pixels in row " << row << " not the ambient grey";
        }
    }
}

TEST(SdlVideoBackend, APoolOfPointLightHasNoEdgeWhereverItIsSeen) {
    // The ground takes the light per pixel only inside the box its reach
    // covers on screen, cut down to the slab of ground within that reach.
    // Ahead, to a side, near or far, the box holds the whole pool: the ground
    // is lit under the light and its shade changes smoothly everywhere, with
    // no step where the box ends.
    const struct Case {
        const char* seen;
        Vec3 eye, eyeAngles, light;
    } cases[] = {
        {"ahead", {0, 5, -10}, {25, 0, 0}, {0, 2, 2}},
        {"to the left, far", {0, 4, -12}, {15, 20, 0}, {-3, 2, 16}},
        {"to the right, near", {0, 3, -4}, {35, -25, 0}, {2.5f, 2, 2}},
        {"from below the eye's line", {0, 9, -6}, {60, 10, 0}, {1, 2, 3}},
        {"with the eye inside its reach", {0, 3, 0}, {30, 0, 0}, {0, 2, 3}},
        // Low over the ground and looking level, as a player does: the reach
        // is taller on screen than the pool it leaves on the ground.
        {"low and level, ahead", {0, 1.7f, 0}, {0, 0, 0}, {0, 0.5f, 12}},
        {"low and level, to the right", {0, 1.7f, 0}, {0, 0, 0}, {7, 0.5f, 14}},
        {"low and level, its near edge behind the eye", {0, 1.7f, 0}, {0, 0, 0}, {-1, 0.5f, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seen);
        auto view = openOffscreen();
        ASSERT_TRUE(view);
        Engine& engine = view->engine;
        GameObject& eye = engine.createObject("Camera");
        eye.addComponent<Camera>().backgroundColor = Color::black();
        eye.transform().setPosition(c.eye);
        eye.transform().setEulerAngles(c.eyeAngles);
        engine.system<RenderWorld>().ambient = {0.2f, 0.2f, 0.2f};
        engine.createObject("Ground").addComponent<MeshRenderer>(Mesh::plane(80, 80), Material::make(Color::white()));
        GameObject& flash = engine.createObject("Flash");
        flash.transform().setPosition(c.light);
        Light& light = flash.addComponent<Light>();
        light.type = LightType::Point;
        light.range = 6;
        light.color = Color{0.5f, 0.5f, 0.5f, 1};
        engine.frame(frame);
        ASSERT_TRUE(view->window->saveScreenshot(shotPath(std::string("pool-") + c.seen)));
        const Picture shot = Picture::load(shotPath(std::string("pool-") + c.seen));
        const Vec3 under = engine.findObjectOfType<Camera>()->worldToScreenPoint({c.light.x, 0, c.light.z});
        EXPECT_GT(shot.at(under.x, under.y).r, 51 + 40) << "under the light";
        // Where the box cut the pool short, ground left at the ambient grey
        // would meet lit ground: the light fades out before its reach ends,
        // so nowhere else does ambient grey touch a clearly brighter pixel.
        const int ambient = 51;
        auto cliff = [&](const Rgb& a, const Rgb& b) {
            return (std::abs(a.r - ambient) <= 1 && b.r > ambient + 4) ||
                (std::abs(b.r - ambient) <= 1 && a.r > ambient + 4);
        };
        int cliffs = 0;
        for (int y = 1; y < shot.height; ++y)
            for (int x = 1; x < shot.width; ++x)
                if (cliff(shot.at(x, y), shot.at(x - 1, y)) || cliff(shot.at(x, y), shot.at(x, y - 1))) ++cliffs;
        EXPECT_EQ(cliffs, 0) << "pixels where the pool of light stops short";
    }
}

TEST(SdlVideoBackend, TexturesAndPointLightsReachTheSurface) {
    // Each drawn through its own shader variant: a textured lit face, and a
    // plain face lit by a point light alone, bright near it and dark beyond
    // its range.
    auto view = openOffscreen();
    ASSERT_TRUE(view);
    SdlVideoBackend* video = view->window.get();
    Engine& engine = view->engine;
    engine.createObject("Camera").addComponent<Camera>().backgroundColor = Color::black();
    auto& world = engine.system<RenderWorld>();
    world.ambient = {0, 0, 0};

    GameObject& wall = engine.createObject("Wall");
    wall.transform().setPosition({2.5f, 0, 10});
    wall.addComponent<MeshRenderer>(Mesh::box({5, 8, 0.2f}), Material::make(Color::white()));
    GameObject& bulb = engine.createObject("Bulb");
    bulb.transform().setPosition({2.5f, 0, 9});
    Light& light = bulb.addComponent<Light>();
    light.type = LightType::Point;
    light.range = 3;
    light.color = Color{1, 0.5f, 0, 1};

    // Small beside the light's reach: lit by it per vertex.
    GameObject& crate = engine.createObject("Crate");
    crate.transform().setPosition({2.5f, -1.5f, 8.5f});
    crate.addComponent<MeshRenderer>(Mesh::box(Vec3{0.5f}), Material::make(Color::white()));

    GameObject& poster = engine.createObject("Poster");
    poster.transform().setPosition({-2.5f, 0, 10});
    auto look = Material::make(Color::white(), true);
    look->texture = Texture::solid(Color{0.2f, 0.8f, 0.4f, 1});
    poster.addComponent<MeshRenderer>(Mesh::box({4, 4, 0.2f}), look);
    engine.frame(frame);

    ASSERT_TRUE(video->saveScreenshot(shotPath("variants")));
    const Picture shot = Picture::load(shotPath("variants"));
    const Camera& camera = *engine.findObjectOfType<Camera>();
    struct Case {
        const char* what;
        Vec3 point;
        Rgb colour;
        int tolerance;
    };
    const Case cases[] = {
        {"textured face", {-2.5f, 0, 9.9f}, Rgb::of(Color{0.2f, 0.8f, 0.4f, 1}), 3},
        // 0.9 m from a light of range 3: (1 - 0.9 / 3)^2 of its colour.
        {"wall right in front of the point light", {2.5f, 0, 9.9f}, Rgb{125, 62, 0}, 6},
        {"wall beyond the light's range", {2.5f, 3.5f, 9.9f}, Rgb{0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Vec3 p = camera.worldToScreenPoint(c.point);
        EXPECT_LE(shot.at(p.x, p.y).distance(c.colour), c.tolerance) << shot.at(p.x, p.y);
    }
    // The crate's top, under the light: orange, as bright as the light at
    // its corners makes it.
    const Vec3 face = camera.worldToScreenPoint({2.5f, -1.25f, 8.5f});
    const Rgb lit = shot.at(face.x, face.y);
    EXPECT_GT(lit.r, 20) << lit;
    EXPECT_LT(lit.b, 5) << lit;
}

} // namespace
