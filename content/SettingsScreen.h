#pragma once
// The settings screen, opened from the main menu and from the pause panel:
// look, sound, window, HUD and touch settings, the way to the controls
// screen, and where the game keeps its data. Every change is saved at once.

class UIManager;

namespace engine {
class GameObject;
}

namespace content {

// Builds the closed screen under `root`; returns the panel to open.
// `controls` is the controls screen its CONTROLS button opens.
engine::GameObject& buildSettingsScreen(engine::GameObject& root, UIManager& menus, engine::GameObject& controls);

} // namespace content
