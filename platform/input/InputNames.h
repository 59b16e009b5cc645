#pragma once
// Names of the raw device switches and axes, as scene data, the saved input
// bindings and the game's own key checks spell them ("z", "left", "space",
// "left ctrl", "right trigger"). Lookups ignore letter case; an unknown name
// gives nothing, never a default key.

#include "platform/input/InputState.h"

#include <optional>
#include <string_view>

namespace engine {

std::string_view keyName(Key key);
std::optional<Key> keyFromName(std::string_view name);

std::string_view pointerButtonName(PointerButton button);
std::optional<PointerButton> pointerButtonFromName(std::string_view name);

std::string_view padButtonName(PadButton button);
std::optional<PadButton> padButtonFromName(std::string_view name);

std::string_view padAxisName(PadAxis axis);
std::optional<PadAxis> padAxisFromName(std::string_view name);

} // namespace engine
