#pragma once
// The person bot's eyes: the one place that looks at the game for it, and
// only at what a player's screen shows (see PersonPercept). Targets are
// offered while inside the world camera's view and in line of sight (a ray
// from the eye to the middle of what is drawn of them), the HUD through its
// widgets' own texts and fills, the radar through its blips.

#include "content/PersonPercept.h"

namespace engine {
class Engine;
}

namespace content {

PersonPercept lookAtScreen(engine::Engine& engine, PersonPercept::Drill drill = PersonPercept::Drill::None);

} // namespace content
