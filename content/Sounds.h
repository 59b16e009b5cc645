#pragma once
// Every scene's sound: the named sound player with the game's effects and a
// music loop, and the level initialiser that applies the settings asset.

namespace engine {
class Engine;
}

namespace content {

// `musicVariant` picks the loop: 0 for the menus, 1 for the levels.
void addSceneSounds(engine::Engine& engine, int musicVariant);

} // namespace content
