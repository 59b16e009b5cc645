#pragma once
// A headless world whose devices the test drives directly: keys, pad
// buttons and sticks, the mouse and touches reach the raw state at the next
// frame, as device events would.

#include "tests/support/TestWorld.h"

namespace input_testing {

struct DeviceWorld {
    engine::ScriptedInputBackend devices; // outlives the world, which points at it
    testing_support::TestWorld world;

    DeviceWorld() { world.engine().setInputBackend(&devices); }

    engine::InputAxes& input() { return world.engine().input(); }
    void change(engine::ScriptedInputBackend::Change c) { devices.queue(std::move(c)); }
    void key(engine::Key k, bool pressed) {
        change([=](engine::InputState& s) { s.setKey(k, pressed); });
    }
    void padButton(engine::PadButton b, bool pressed) {
        change([=](engine::InputState& s) { s.setPadButton(b, pressed); });
    }
    void padAxis(engine::PadAxis a, float value) {
        change([=](engine::InputState& s) { s.padAxes[static_cast<std::size_t>(a)] = value; });
    }
    void pointerLocked(bool locked) {
        change([=](engine::InputState& s) { s.pointerLocked = locked; });
    }
    void step(int frames = 1) { world.step(frames); }
};

} // namespace input_testing
