#pragma once
// The raw devices as they stand this frame: keyboard, pointer (mouse or first
// touch), touches and one gamepad. Backends fill it once per frame; the
// virtual input layer (InputAxes) reads it.

#include "platform/core/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

enum class Key : std::uint8_t {
    None,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Space,
    Return,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class PointerButton : std::uint8_t { Left, Right, Middle, Count };

enum class PadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

// Held state plus the edges of this frame for a fixed set of switches.
template <std::size_t N>
struct SwitchSet {
    std::array<bool, N> held{};
    std::array<bool, N> down{};
    std::array<bool, N> up{};

    void set(std::size_t i, bool pressed) {
        if (pressed && !held[i]) down[i] = true;
        if (!pressed && held[i]) up[i] = true;
        held[i] = pressed;
    }
    void clearEdges() { down.fill(false), up.fill(false); }
};

struct Touch {
    int id = 0;
    Vec2 position{0};
    bool began = false;
    bool ended = false;
};

struct InputState {
    SwitchSet<static_cast<std::size_t>(Key::Count)> keys;
    SwitchSet<static_cast<std::size_t>(PointerButton::Count)> pointerButtons;
    SwitchSet<static_cast<std::size_t>(PadButton::Count)> padButtons;
    std::array<float, static_cast<std::size_t>(PadAxis::Count)> padAxes{};
    Vec2 pointerPosition{0}; // pixels, origin top left
    Vec2 pointerDelta{0};    // pixels moved this frame
    float wheel = 0;
    bool pointerLocked = false;
    bool padConnected = false;
    std::vector<Touch> touches;
    bool focusLost = false;     // the window lost the keyboard this frame
    bool touchLastUsed = false; // the last device the player touched was a touch screen

    void beginFrame() {
        keys.clearEdges();
        pointerButtons.clearEdges();
        padButtons.clearEdges();
        pointerDelta = Vec2{0};
        wheel = 0;
        focusLost = false;
        std::erase_if(touches, [](const Touch& t) { return t.ended; });
        for (auto& t : touches) t.began = false;
    }

    bool key(Key k) const { return keys.held[static_cast<std::size_t>(k)]; }
    bool keyDown(Key k) const { return keys.down[static_cast<std::size_t>(k)]; }
    bool keyUp(Key k) const { return keys.up[static_cast<std::size_t>(k)]; }
    void setKey(Key k, bool pressed) { keys.set(static_cast<std::size_t>(k), pressed); }
    bool pointer(PointerButton b) const { return pointerButtons.held[static_cast<std::size_t>(b)]; }
    bool pointerDown(PointerButton b) const { return pointerButtons.down[static_cast<std::size_t>(b)]; }
    bool pointerUp(PointerButton b) const { return pointerButtons.up[static_cast<std::size_t>(b)]; }
    void setPointerButton(PointerButton b, bool pressed) { pointerButtons.set(static_cast<std::size_t>(b), pressed); }
    bool pad(PadButton b) const { return padButtons.held[static_cast<std::size_t>(b)]; }
    bool padDown(PadButton b) const { return padButtons.down[static_cast<std::size_t>(b)]; }
    void setPadButton(PadButton b, bool pressed) { padButtons.set(static_cast<std::size_t>(b), pressed); }
    float padAxis(PadAxis a) const { return padAxes[static_cast<std::size_t>(a)]; }
};

} // namespace engine
