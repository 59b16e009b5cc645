#pragma once
// The menus: one long-lived object with the main-menu screen, the gameplay
// HUD and the end, pause and instruction panels. Registered as the template
// "UIManager", which the main menu instantiates and which the level
// controller falls back on when a level is started directly.

namespace engine {
class Engine;
}

namespace content {

void registerMenusTemplate(engine::Engine& engine);

} // namespace content
