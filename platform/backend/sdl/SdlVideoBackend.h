#pragma once
// The windowed renderer: an SDL2 window with an OpenGL 3.3 core context, or
// OpenGL ES 3.0 (asked for, or where 3.3 core is missing); the shaders and
// calls are the subset both have. Each frame it draws every enabled camera's
// view (lit coloured meshes, sprites, particles, lines, 3D text) in depth
// order, then the UI canvases on top, text rasterised with SDL2_ttf from the
// game's font. The frame goes straight into the window, or, when the window
// was opened for read-back, into an offscreen buffer copied to the window, so
// a screenshot can be read at any time after a frame. The 3D view may be drawn
// smaller than the window and stretched (the render scale); the UI is always
// drawn at the window's size. In a browser the render scale sets the canvas's
// own resolution instead (WindowPixels.h).
//
// With SDL_VIDEODRIVER=offscreen it draws without any display.

#include "platform/backend/sdl/WindowConfig.h"
#include "platform/core/Backends.h"

#include <memory>
#include <span>

namespace engine {

class Camera;

class SdlVideoBackend : public VideoBackend {
public:
    // Null, with the reason logged, when no window or GL context can be had.
    static std::unique_ptr<SdlVideoBackend> create(const WindowConfig& config);
    ~SdlVideoBackend() override;

    void render(Engine& engine) override;
    Vec2 screenSize() const override;
    bool saveScreenshot(const std::filesystem::path& file) override;
    void holdView(bool hold) override;
    // Whether the last frame's 3D view was the one kept, not drawn.
    bool viewWasHeld() const;
    // Whether the last frame's 3D view was drawn at half size, whatever the
    // render scale, under a shade darker than this over the whole window
    // (with the UI under the shade, and the shade).
    static constexpr float veiledAbove = 0.7f;
    bool viewWasVeiled() const;

    // The share of the window's width and height the 3D view is drawn at
    // (1: every pixel), from the next frame on; in a browser, the share of
    // the screen's pixels the whole canvas has.
    void setRenderScale(float scale);
    float renderScale() const;
    // Whether a render scale below 1 costs a copy of the smaller view onto
    // the window (on a desktop; in a browser the canvas itself is smaller).
    bool scaledViewIsCopied() const;
    // The smallest render scale worth having (0: no limit).
    float smallestRenderScale() const;
    // Seconds the last frame's buffer swap waited, after the drawing was done.
    double lastSwapSeconds() const;

    // Draw calls of meshes so far (every copy of a mesh in one look is one).
    long meshDrawCalls() const;
    // Triangles of meshes drawn so far, every instance counted.
    long meshTrianglesDrawn() const;

    // Frames drawn so far: a paused frame left on the window as it was is not counted.
    long framesRendered() const;
    // Paused frames in a row left on the window as they were, unchanged, at most.
    static constexpr int leaveUnchangedFramesAtMost = 29;
    // The GL_RENDERER string of the context (llvmpipe on machines without a GPU).
    const char* rendererName() const;
    // Fills the display (at its own resolution) or goes back to a window.
    void setFullscreen(bool fullscreen);
    bool fullscreen() const;
    // Waits for the display's refresh at each swap where the driver allows.
    void setVsync(bool vsync);

    // SDL's id of the window (what its events carry).
    unsigned windowId() const;

    struct Impl;

private:
    explicit SdlVideoBackend(std::unique_ptr<Impl> impl);
    // The cameras' 3D view into `target`, in its bottom left corner when smaller.
    void drawView(Engine& engine, std::span<Camera* const> cameras, unsigned target, int viewW, int viewH);
    // The view drawn apart, copied onto the frame (stretched when it was drawn smaller).
    void showView(unsigned frameBuffer, int viewW, int viewH);
    void prepareView(int w, int h);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
