#pragma once
// Keyboard, mouse, touch and gamepad (SDL game controllers) from SDL's event
// queue into the engine's raw input state, once per frame. Closing the window
// asks the game to quit. Pointer lock hides the cursor and reports relative
// motion, for mouse look. Positions are in the window's drawable pixels, as
// the renderer and the UI use them. Losing the window's focus releases every
// held key and button, so nothing stays stuck down. A key or button pressed
// and let go between two frames is held for the first and let go at the next.

#include "platform/core/Backends.h"

#include <memory>

namespace engine {

class SdlInputBackend : public InputBackend {
public:
    SdlInputBackend();
    ~SdlInputBackend() override;
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    void poll(InputState& state) override;
    bool quitRequested() const override { return quit_; }
    void setPointerLocked(bool locked) override;
    bool pointerLocked() const { return locked_; }
    // Game controllers open now.
    int controllerCount() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    bool quit_ = false;
    bool locked_ = false;
    bool browserHeldLock_ = false; // the browser granted the lock asked for last (web)
};

} // namespace engine
