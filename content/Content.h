#pragma once
// Everything the game is made of, wired together: the scenes (by name and
// build order), the templates and the shared resources. The app calls these
// once at start.

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace content {

// Registers every scene, template and shared resource with the engine.
void registerContent(engine::Engine& engine);
// The line that tells the player, in every scene, when a save failed and why.
void addSaveNotice(engine::Engine& engine);
// The scene a normal start opens (build index 0).
std::string firstScene();
// Where the texts, levels and other shipped files are read from: BRASMOOR_CONTENT_DIR,
// else the installed copy beside the executable, else the source tree.
std::filesystem::path contentDirectory();
// Every scene by name, in build order.
std::vector<std::string> sceneNames();
// Adds the scripted player of the demo: it presses the game's own virtual
// buttons and axes, so the demo plays through exactly what a player touches.
void startDemo(engine::Engine& engine);

} // namespace content
