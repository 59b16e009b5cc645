#pragma once
// The desktop's ways around the menus and the window, on the menus' object:
// Escape closes the screen on top (the controls over the settings), F11 or
// Alt+Enter switches between fullscreen and a window, the "PauseGame" key and a
// window losing the keyboard pause a level under way, and the touch buttons show as the touch
// controls setting says (automatically: while the player uses a touch screen).

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class UIManager;

namespace engine {
class GameObject;
}

namespace content {

class MenuKeys : public engine::Component {
public:
    // Closed by Escape, the first open one of the list.
    std::vector<engine::Ref<engine::GameObject>> screens;
    engine::Ref<UIManager> menus;

    void onUpdate() override;

private:
    engine::Ref<engine::GameObject> touchControls_;
    void closeTopScreen();
    void toggleFullscreen();
    void pauseLevel();
    void togglePause(); // the "PauseGame" key: pauses a level under way, or resumes it
    void showTouchButtons();
};

} // namespace content
