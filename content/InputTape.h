#pragma once
// What a player's hand did, frame by frame: the virtual buttons held or let
// go, the axes moved and the on-screen buttons pressed. The bot writes one as
// it plays; a replay feeds one back in the same places of the frame, so the
// run reaches the same state.

#include <cstdint>
#include <string>
#include <vector>

namespace content {

struct InputEvent {
    enum class Kind : std::uint8_t { Button = 0, Axis = 1, Press = 2 };
    std::uint32_t frame = 0; // the engine's frame count when it happened
    Kind kind = Kind::Button;
    std::string name; // virtual button or axis, or the pressed button's object
    float value = 0;  // held (1) or let go (0), the axis value; 0 for a press

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

using InputTape = std::vector<InputEvent>;

} // namespace content
