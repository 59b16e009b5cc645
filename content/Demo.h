#pragma once
// The demo's scripted player: a long-lived object that presses whatever
// button the screen in front of it calls for, and works the virtual sticks,
// the way a player's fingers would; so it plays on from any scene.

namespace engine {
class Engine;
}

namespace content {

void addDemoPlayer(engine::Engine& engine);

} // namespace content
