#pragma once
// The profile screen, opened from the main menu: the player's level,
// health, experience and stamina, a button pair to change each, and SAVE and
// LOAD, which keep the profile in "player.dat" in the data directory. The
// first time it opens it shows the saved profile, when there is one.

namespace engine {
class GameObject;
}

namespace content {

// Builds the closed screen under `root`; returns the panel to open.
engine::GameObject& buildProfileScreen(engine::GameObject& root);

} // namespace content
