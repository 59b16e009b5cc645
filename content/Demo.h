#pragma once
// The demo's scripted player: a long-lived object that works the virtual
// input layer on a timetable, the way a player's fingers would.

namespace engine {
class Engine;
}

namespace content {

void addDemoPlayer(engine::Engine& engine);

} // namespace content
