#pragma once
// The builders of the game's scenes, one per file.

namespace engine {
class Engine;
}

namespace content {

void buildMainMenu(engine::Engine& engine);
void buildTutorial(engine::Engine& engine);
void buildLevelSelection(engine::Engine& engine);
void buildLoading(engine::Engine& engine);
void buildMainScene(engine::Engine& engine);
void buildShowcase(engine::Engine& engine);

// A camera looking over the base, shared by the menu scenes' backdrops.
void addBackdrop(engine::Engine& engine);

} // namespace content
