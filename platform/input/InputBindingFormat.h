#pragma once
// The saved form of one input binding: a small JSON object naming the keys,
// buttons and axes ("keys": ["left ctrl"], "trigger": "right trigger"), so a
// player's table stays readable and survives new fields being added. Reading
// starts from a given binding (the default of that name), so fields missing
// from the text keep their default; any unknown name or out-of-range number
// rejects the whole entry.

#include "platform/input/InputAxes.h"

#include <optional>
#include <string>

namespace engine {

std::string bindingToText(const ButtonBinding& binding);
std::string bindingToText(const AxisBinding& binding);

// On failure `error` (when given) says what was wrong.
std::optional<ButtonBinding> buttonBindingFromText(const std::string& text, ButtonBinding base,
                                                   std::string* error = nullptr);
std::optional<AxisBinding> axisBindingFromText(const std::string& text, AxisBinding base, std::string* error = nullptr);

} // namespace engine
