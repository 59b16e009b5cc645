#include "platform/backend/sdl/SdlVideoBackend.h"

#include "platform/backend/sdl/GlBatch.h"
#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/SceneRenderer.h"
#include "platform/backend/sdl/TextRasterizer.h"
#include "platform/backend/sdl/UiRenderer.h"
#include "platform/backend/sdl/WindowPixels.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/UiSystem.h"

#include "platform/backend/sdl/GlApi.h"
#include <SDL.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// An offscreen colour and depth buffer of one size. The colour is a texture
// when the target is drawn onto the window as a picture (the 3D view drawn
// smaller, or kept under a pause menu).
struct RenderTarget {
    GLuint framebuffer = 0, colorBuffer = 0, colorTexture = 0, depthBuffer = 0;
    int width = 0, height = 0;

    void release() {
        if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
        if (colorBuffer) glDeleteRenderbuffers(1, &colorBuffer);
        if (colorTexture) glDeleteTextures(1, &colorTexture);
        if (depthBuffer) glDeleteRenderbuffers(1, &depthBuffer);
        framebuffer = colorBuffer = colorTexture = depthBuffer = 0;
        width = height = 0;
    }

    bool ensure(int w, int h, bool textured = false) {
        if (framebuffer && w == width && h == height) return true;
        release();
        width = w, height = h;
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &depthBuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (textured) {
            glGenTextures(1, &colorTexture);
            glBindTexture(GL_TEXTURE_2D, colorTexture);
            // Blue first, as a desktop window's pixels are: a software driver
            // then copies the picture onto the window without swapping channels.
            const GLenum order = desktopGl() ? GL_BGRA : GL_RGBA;
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, order, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTexture, 0);
        } else {
            glGenRenderbuffers(1, &colorBuffer);
            glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) Log::error("Video: an offscreen frame buffer is incomplete");
        return complete;
    }
};

struct SdlVideoBackend::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    std::string renderer;
    bool readBack = false;
    float renderScale = 1.0f;
    double swapSeconds = 0;

    // The whole frame, when it must stay readable (readBack); the 3D view
    // alone, when it is drawn smaller than the window or kept while the game
    // is paused. The view's target is the window's size and stays while the
    // scale moves: a new one at each change would cost that frame an
    // allocation, which a trial of the scale would count against the smaller size.
    RenderTarget frame, view;
    bool holdAsked = false, held = false, lastHeld = false;
    bool veiled = false; // the last frame's view, and the UI under a shade, were drawn at half size
    // What the kept view was drawn for; any change draws it anew.
    std::string heldScene;
    std::vector<Mat4> heldCameras;
    int heldViewW = 0, heldViewH = 0;
    std::size_t heldUnderShade = 0; // how much of the UI went into it
    int framesLeftAsTheyWere = 0;   // in a row, since the window was last drawn
    int width = 0, height = 0;      // of the last frame drawn

    // Declared after the context fields and destroyed before the context goes.
    std::unique_ptr<GlMeshCache> meshes;
    std::unique_ptr<GlTextureCache> textures;
    std::unique_ptr<GlBatch> batch;
    std::unique_ptr<TextRasterizer> text;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiRenderer> ui;
    long frames = 0;
    bool glErrorReported = false;

    ~Impl() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            ui.reset(), scene.reset(), text.reset(), batch.reset(), textures.reset(), meshes.reset();
            frame.release(), view.release();
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Vec2 drawableSize() const { return windowPixels(window); }
    // The share of the window's width and height the 3D view is drawn at.
    float viewScale() const { return renderScaleSetsWindowPixels() ? 1.0f : renderScale; }
};

namespace {

// The asked size, made smaller (at the same shape) where the display's usable
// area (without panels and docks) is smaller, so no edge starts off screen.
// Offscreen drawing has no display to fit: its frames keep the asked size.
std::pair<int, int> fittedWindowSize(int width, int height) {
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "offscreen")
        return {width, height};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return {width, height};
    const double shrink =
        std::min({1.0, static_cast<double>(usable.w) / width, static_cast<double>(usable.h) / height});
    return {std::max(1, static_cast<int>(width * shrink)), std::max(1, static_cast<int>(height * shrink))};
}

// Core 3.3 on the desktop; GLES 3.0 where that is all there is.
bool openWindow(SdlVideoBackend::Impl& impl, const WindowConfig& config, bool es) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    // The frame is drawn straight into the window unless it must stay readable.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, config.readBack ? 0 : 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const auto [width, height] = fittedWindowSize(config.width, config.height);
    impl.window =
        SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!impl.window) return false;
    impl.context = SDL_GL_CreateContext(impl.window);
    if (impl.context) return true;
    SDL_DestroyWindow(impl.window);
    impl.window = nullptr;
    return false;
}

// The window manager's icon from a PNG; a picture that does not decode
// leaves the window without one.
void setWindowIcon(SDL_Window* window, std::span<const unsigned char> png) {
    if (png.empty()) return;
    int width = 0, height = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 4);
    if (!pixels) return;
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    stbi_image_free(pixels);
}

} // namespace

std::unique_ptr<SdlVideoBackend> SdlVideoBackend::create(const WindowConfig& config) {
    auto impl = std::make_unique<Impl>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error("Video: SDL cannot start its video: {}", SDL_GetError());
        return nullptr;
    }
    impl->videoStarted = true;
    if (!(!config.gles && openWindow(*impl, config, false)) && !openWindow(*impl, config, true)) {
        Log::error("Video: no window with OpenGL 3.3 or OpenGL ES 3.0: {}", SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    setWindowIcon(impl->window, config.iconPng);
    // Not every driver can change it (Xvfb cannot); the frame loop copes either way.
    SDL_GL_SetSwapInterval(config.vsync ? 1 : 0);

    impl->renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl->meshes = std::make_unique<GlMeshCache>();
    impl->textures = std::make_unique<GlTextureCache>();
    impl->batch = std::make_unique<GlBatch>();
    impl->text = std::make_unique<TextRasterizer>();
    if (!impl->text->ready()) return nullptr; // a game whose menus have no words cannot be played
    impl->scene = std::make_unique<SceneRenderer>();
    impl->ui = std::make_unique<UiRenderer>();
    if (!impl->batch->init() || !impl->scene->init()) {
        Log::error("Video: the shaders do not build on this driver");
        return nullptr;
    }
    impl->readBack = config.readBack;
    const Vec2 size = impl->drawableSize();
    if (impl->readBack && !impl->frame.ensure(static_cast<int>(size.x), static_cast<int>(size.y))) return nullptr;
    Log::info("Video: {} on {}, {}x{} ({})", reinterpret_cast<const char*>(glGetString(GL_VERSION)), impl->renderer,
              static_cast<int>(size.x), static_cast<int>(size.y), SDL_GetCurrentVideoDriver());
    return std::unique_ptr<SdlVideoBackend>(new SdlVideoBackend(std::move(impl)));
}

void SdlVideoBackend::prepareView(int w, int h) {
    // The view's own target, touched once, and both ways of copying it onto
    // the window: left to the first frame that needs them (a pause, a cut of
    // the render scale), they would make it a stutter.
    Impl& s = *impl_;
    if (!s.view.ensure(w, h, true)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, s.view.framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    showView(s.readBack ? s.frame.framebuffer : 0, w, h);
    showView(s.readBack ? s.frame.framebuffer : 0, std::max(1, w * 3 / 4), std::max(1, h * 3 / 4));
}

SdlVideoBackend::SdlVideoBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

void SdlVideoBackend::setFullscreen(bool fullscreen) {
    if (fullscreen == this->fullscreen()) return;
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning("Video: cannot change the window to {}: {}", fullscreen ? "fullscreen" : "windowed",
                     SDL_GetError());
}

bool SdlVideoBackend::fullscreen() const {
    return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlVideoBackend::setVsync(bool vsync) {
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

SdlVideoBackend::~SdlVideoBackend() = default;

namespace {

// A camera that has moved less than a millimetre and turned less than a
// twentieth of a degree since the view was kept shows the same picture: a
// paused game's creeping clock still nudges a player's body.
bool stillThere(const Mat4& kept, const Mat4& now) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row)
            if (std::abs(kept[column][row] - now[column][row]) > 1e-3f) return false;
    return true;
}

void setDepthRange(float nearest, float farthest) {
    if (desktopGl()) glDepthRange(nearest, farthest);
    else glDepthRangef(nearest, farthest);
}

// Every camera draws over the whole view, so one that clears to a colour
// hides all that drew before it: drawing starts at the last such camera.
std::span<Camera* const> visibleCameras(const RenderWorld* world) {
    if (!world) return {};
    std::span<Camera* const> cameras = world->camerasByDepth();
    for (std::size_t i = cameras.size(); i-- > 0;)
        if (cameras[i]->clearFlags == CameraClear::SolidColor) return cameras.subspan(i);
    return cameras;
}

// Whether the cameras are the ones a kept view was drawn from, where they were.
bool camerasStayed(const std::vector<Mat4>& kept, std::span<Camera* const> cameras) {
    if (kept.size() != cameras.size()) return false;
    for (std::size_t i = 0; i < cameras.size(); ++i)
        if (!stillThere(kept[i], cameras[i]->transform().localToWorldMatrix())) return false;
    return true;
}

// The frame onto the window: copied from its readable buffer where it has
// one, then swapped; a driver error is reported once.
void present(SdlVideoBackend::Impl& s, int w, int h) {
    if (s.readBack) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // Drawing ends here; what the swap takes after it is waiting (for vsync,
    // for the display), which the frame's own cost must not count.
    glFinish();
    const auto swapStart = std::chrono::steady_clock::now();
    SDL_GL_SwapWindow(s.window);
    s.swapSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - swapStart).count();
    ++s.frames;
    // A driver error is a bug in this renderer: said once, not every frame.
    // In a browser glFinish only flushes, and this question is what waits
    // for the drawing: the frame's own time then counts it too, which the
    // render scale is judged by. Only the one such wait a frame.
    if (const GLenum error = glGetError(); error != GL_NO_ERROR && !s.glErrorReported) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04x", error);
        Log::error("Video: OpenGL error {} in frame {}", code, s.frames);
        s.glErrorReported = true;
    }
}

} // namespace

void SdlVideoBackend::drawView(Engine& engine, std::span<Camera* const> cameras, unsigned target, int viewW,
                               int viewH) {
    Impl& s = *impl_;
    const Vec2 size = s.drawableSize();
    const bool corner = viewW != static_cast<int>(size.x) || viewH != static_cast<int>(size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, viewW, viewH);
    // A smaller view goes in the corner of its target; the scissor keeps
    // the clears there too.
    if (corner) {
        glScissor(0, 0, viewW, viewH);
        glEnable(GL_SCISSOR_TEST);
    }
    // The first camera's colour, or black; only that camera can clear to a colour.
    const Color background = !cameras.empty() && cameras.front()->clearFlags == CameraClear::SolidColor
        ? cameras.front()->backgroundColor
        : Color::black();
    glDepthMask(GL_TRUE);
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A camera that clears only depth draws in a nearer slice of the depth
    // range instead, so all it draws is in front of what came before, as
    // after a clear; a software driver is spared filling the whole depth
    // buffer again (half a millisecond a frame at 1280x720).
    const auto slices = 1 +
        std::count_if(cameras.begin() + (cameras.empty() ? 0 : 1), cameras.end(),
                      [](const Camera* c) { return c->clearFlags == CameraClear::DepthOnly; });
    RenderCaches caches{*s.meshes, *s.textures, *s.batch, *s.text};
    if (const auto* world = engine.findSystem<RenderWorld>()) {
        long slice = 0;
        for (const Camera* camera : cameras) {
            if (camera != cameras.front() && camera->clearFlags == CameraClear::DepthOnly) ++slice;
            setDepthRange(1.0f - static_cast<float>(slice + 1) / static_cast<float>(slices),
                          1.0f - static_cast<float>(slice) / static_cast<float>(slices));
            s.scene->draw(*camera, *world, size, {0, 0, viewW, viewH}, caches);
        }
    }
    setDepthRange(0, 1);
    if (corner) glDisable(GL_SCISSOR_TEST);
}

void SdlVideoBackend::showView(unsigned frameBuffer, int viewW, int viewH) {
    Impl& s = *impl_;
    const int w = s.view.width, h = s.view.height;
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A view of the window's size is copied texel for pixel, unfiltered. So
    // is one of half its size, each texel onto two by two pixels: on a
    // software driver that costs half what a filtered stretch does (1.7
    // against 3.4 ms at 1280x720), which would cost more than the three
    // quarters of the pixels it saves.
    const bool stretched = viewW != w || viewH != h;
    const bool doubled = viewW * 2 == w && viewH * 2 == h;
    const GLint filter = stretched && !doubled ? GL_LINEAR : GL_NEAREST;
    glBindTexture(GL_TEXTURE_2D, s.view.colorTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    if (!stretched || doubled) {
        s.batch->copyPicture(s.view.colorTexture, Vec2{0}, Vec2{doubled ? 0.5f : 1.0f});
        return;
    }
    // A smaller one is stretched from the first texel's centre to the last
    // one's, so that filtering never reaches past the corner into what an
    // earlier scale left there.
    const Vec2 low{0.5f / static_cast<float>(w), 0.5f / static_cast<float>(h)};
    const Vec2 high{(static_cast<float>(viewW) - 0.5f) / static_cast<float>(w),
                    (static_cast<float>(viewH) - 0.5f) / static_cast<float>(h)};
    s.batch->copyPicture(s.view.colorTexture, low, high);
}

void SdlVideoBackend::holdView(bool hold) { impl_->holdAsked = hold; }

bool SdlVideoBackend::viewWasHeld() const { return impl_->lastHeld; }

bool SdlVideoBackend::viewWasVeiled() const { return impl_->veiled; }

void SdlVideoBackend::render(Engine& engine) {
    Impl& s = *impl_;
    SDL_GL_MakeCurrent(s.window, s.context);
    fitWindowPixels(s.window, s.renderScale);
    const Vec2 size = s.drawableSize();
    if (size.x < 1 || size.y < 1) return; // minimised
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (s.readBack && !s.frame.ensure(w, h)) return;
    // Before the second frame, so the window's first comes up without waiting for it.
    if (s.frames == 1) prepareView(w, h);
    const GLuint frameBuffer = s.readBack ? s.frame.framebuffer : 0;
    // Under a dark shade over the whole window (a dialog's), only the broad
    // shapes of what is below show through: the view, the UI under the shade
    // and the shade itself are drawn at half size, for a quarter of the
    // pixels, and copied onto the window doubled, the cheapest copy.
    const bool uiChanged = s.ui->gather(engine.findSystem<UiSystem>(), size);
    const std::size_t shade = s.viewScale() > 0.5f ? s.ui->shadeAbove(veiledAbove, size) : UiRenderer::none;
    const bool veiled = shade != UiRenderer::none;
    const float scale = veiled ? 0.5f : s.viewScale();
    const int viewW = std::max(1, static_cast<int>(std::lround(size.x * scale)));
    const int viewH = std::max(1, static_cast<int>(std::lround(size.y * scale)));
    const bool scaled = viewW != w || viewH != h;
    s.width = w, s.height = h;

    const std::span<Camera* const> cameras = visibleCameras(engine.findSystem<RenderWorld>());

    // The 3D view goes straight into the frame, unless it is drawn smaller
    // than the window or kept under a pause menu: then it goes into its own
    // target, which is copied onto the frame.
    const bool holding = s.holdAsked && engine.time().timeScale < heldBelowTimeScale;
    const bool apart = (scaled || holding) && s.view.ensure(w, h, true);
    const std::size_t underShade = veiled && apart ? shade + 1 : 0; // UI items drawn into the view
    // Paused under a menu, the view kept from the frame the pause began is
    // shown again, unless something it was drawn for has changed (under a
    // dialog's shade that includes the UI drawn into it).
    const bool keep = apart && holding && s.held && s.heldViewW == viewW && s.heldViewH == viewH &&
        s.heldScene == engine.scenes().activeSceneName() && s.veiled == veiled &&
        s.heldUnderShade == underShade && // a dialog closed over another: its shade is in the view
        !s.ui->changedBefore(underShade) && camerasStayed(s.heldCameras, cameras);
    s.lastHeld = keep;
    s.veiled = veiled;
    // Paused, with nothing on screen changed, the window already shows this
    // frame: it is left as it is, and drawn again only now and then, so that
    // a window another one has uncovered is soon whole again.
    if (keep && !uiChanged && s.framesLeftAsTheyWere < leaveUnchangedFramesAtMost) {
        ++s.framesLeftAsTheyWere;
        s.swapSeconds = 0;
        return;
    }
    s.framesLeftAsTheyWere = 0;
    if (!keep) {
        drawView(engine, cameras, apart ? s.view.framebuffer : frameBuffer, viewW, viewH);
        if (underShade > 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, s.view.framebuffer);
            glViewport(0, 0, viewW, viewH);
            s.ui->draw(0, underShade, size, *s.batch, *s.textures, *s.text);
        }
        s.held = apart && holding;
        if (s.held) {
            s.heldScene = engine.scenes().activeSceneName();
            s.heldCameras.clear();
            for (const Camera* camera : cameras) s.heldCameras.push_back(camera->transform().localToWorldMatrix());
            s.heldViewW = viewW, s.heldViewH = viewH;
            s.heldUnderShade = underShade;
        }
    }
    if (apart) showView(frameBuffer, viewW, viewH);
    glBindFramebuffer(GL_FRAMEBUFFER, frameBuffer);
    glViewport(0, 0, w, h);
    // The UI keeps the window's full resolution, so its text stays sharp.
    s.ui->draw(underShade, s.ui->size(), size, *s.batch, *s.textures, *s.text);

    present(s, w, h);
    s.text->endFrame();
    // Meshes and textures of destroyed objects go back to the driver now and then.
    if (s.frames % 300 == 0) s.meshes->collect(), s.textures->collect();
}

Vec2 SdlVideoBackend::screenSize() const { return impl_->drawableSize(); }

bool SdlVideoBackend::saveScreenshot(const std::filesystem::path& file) {
    Impl& s = *impl_;
    if (!s.readBack) {
        Log::error("Screenshot: the window was opened without read-back (WindowConfig::readBack)");
        return false;
    }
    if (s.frames == 0 || !s.frame.framebuffer) {
        Log::error("Screenshot: nothing has been drawn yet");
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    const auto w = static_cast<std::size_t>(s.width), h = static_cast<std::size_t>(s.height);
    std::vector<unsigned char> pixels(w * h * 4), flipped(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, s.frame.framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, s.width, s.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top; PNG rows top to bottom. The window is opaque.
    for (std::size_t y = 0; y < h; ++y) {
        const unsigned char* from = pixels.data() + (h - 1 - y) * w * 4;
        unsigned char* to = flipped.data() + y * w * 4;
        for (std::size_t x = 0; x < w * 4; x += 4)
            to[x] = from[x], to[x + 1] = from[x + 1], to[x + 2] = from[x + 2], to[x + 3] = 255;
    }
    if (!stbi_write_png(file.c_str(), s.width, s.height, 4, flipped.data(), s.width * 4)) {
        Log::error("Screenshot: cannot write {}", file.string());
        return false;
    }
    Log::info("Screenshot: {}", file.string());
    return true;
}

void SdlVideoBackend::setRenderScale(float scale) { impl_->renderScale = std::clamp(scale, 0.1f, 1.0f); }

float SdlVideoBackend::renderScale() const { return impl_->renderScale; }

bool SdlVideoBackend::scaledViewIsCopied() const { return !renderScaleSetsWindowPixels(); }

float SdlVideoBackend::smallestRenderScale() const { return engine::smallestRenderScale(); }

double SdlVideoBackend::lastSwapSeconds() const { return impl_->swapSeconds; }

long SdlVideoBackend::meshDrawCalls() const { return impl_->scene->meshDraws(); }

long SdlVideoBackend::meshTrianglesDrawn() const { return impl_->scene->meshTriangles(); }

long SdlVideoBackend::framesRendered() const { return impl_->frames; }

const char* SdlVideoBackend::rendererName() const { return impl_->renderer.c_str(); }

unsigned SdlVideoBackend::windowId() const { return SDL_GetWindowID(impl_->window); }

} // namespace engine
