#pragma once
// What the engine asks of the machine it runs on. The null backends serve
// headless runs and tests; the SDL backends draw, sound and read devices.

#include "platform/core/Math.h"

#include <filesystem>

namespace engine {

class Engine;
struct InputState;

class VideoBackend {
public:
    virtual ~VideoBackend() = default;
    virtual void render(Engine& engine) = 0;
    virtual Vec2 screenSize() const = 0;
    // Writes a PNG of what was last drawn; false when there is nothing to read.
    virtual bool saveScreenshot(const std::filesystem::path& file) = 0;
    // For a game paused under its menu: while held and the game's time all
    // but stands still, the 3D view is drawn once more and then kept as it
    // is, and only the UI is drawn over it anew. A camera that moves, another
    // scene, a new size or scale, or time running again draws it anew.
    virtual void holdView(bool) {}
    // "All but stands still": slower than this share of real time. A paused
    // game may let its clock creep, and over a whole pause that moves
    // nothing a player could see.
    static constexpr float heldBelowTimeScale = 0.01f;
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Turns the events since the last call into this frame's raw state.
    virtual void poll(InputState& state) = 0;
    virtual bool quitRequested() const = 0;
    virtual void setPointerLocked(bool) {}
};

} // namespace engine
