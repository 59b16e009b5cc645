#pragma once
// Every scene's sound: the named sound player with the game's effects and a
// music loop, and the level initialiser that applies the settings asset.

namespace engine {
class Engine;
}

namespace content {

// `musicVariant` picks the loop: 0 for the menus and the loading screen, 1
// for the levels, the tutorial and the effects showcase.
void addSceneSounds(engine::Engine& engine, int musicVariant);

// The interface click, for buttons whose own action makes no sound.
void playClick(engine::Engine& engine);

// Birds and gusts of wind now and then, for the outdoor scenes.
void addAmbience(engine::Engine& engine);

} // namespace content
