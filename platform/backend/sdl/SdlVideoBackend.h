#pragma once
// The windowed renderer: an SDL2 window with an OpenGL 3.3 core context, or
// OpenGL ES 3.0 (asked for, or where 3.3 core is missing); the shaders and
// calls are the subset both have. Each frame it draws every enabled camera's
// view (lit coloured meshes, sprites, particles, lines, 3D text) in depth
// order, then the UI canvases on top, text rasterised with SDL2_ttf from the
// game's font. The frame is drawn into an offscreen buffer and copied to the
// window, so a screenshot can be read back at any time after a frame.
//
// With SDL_VIDEODRIVER=offscreen it draws without any display.

#include "platform/backend/sdl/WindowConfig.h"
#include "platform/core/Backends.h"

#include <memory>

namespace engine {

class SdlVideoBackend : public VideoBackend {
public:
    // Null, with the reason logged, when no window or GL context can be had.
    static std::unique_ptr<SdlVideoBackend> create(const WindowConfig& config);
    ~SdlVideoBackend() override;

    void render(Engine& engine) override;
    Vec2 screenSize() const override;
    bool saveScreenshot(const std::filesystem::path& file) override;

    // Frames drawn so far.
    long framesRendered() const;
    // The GL_RENDERER string of the context (llvmpipe on machines without a GPU).
    const char* rendererName() const;
    // SDL's id of the window (what its events carry).
    unsigned windowId() const;

    struct Impl;

private:
    explicit SdlVideoBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
