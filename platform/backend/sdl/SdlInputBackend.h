#pragma once
// Keyboard, mouse, touch and gamepad (SDL game controllers) from SDL's event
// queue into the engine's raw input state, once per frame. Closing the window
// asks the game to quit. Pointer lock hides the cursor and reports relative
// motion, for mouse look.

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

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    bool quit_ = false;
};

} // namespace engine
