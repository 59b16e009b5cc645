#pragma once
// One pointer's press, drag or release as the UI delivers it to a widget.
// The mouse is pointer id -1; touches keep their device ids.

#include "platform/core/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
    int pointerId = -1;
    Vec2 position{0};              // canvas units of the widget's canvas
    Vec2 screenPosition{0};        // pixels, origin top left
    Vec2 pressPosition{0};         // canvas units, where the press began
    Vec2 delta{0};                 // canvas units since the last event
    GameObject* pressed = nullptr; // object that took the press, or null
};

} // namespace engine
