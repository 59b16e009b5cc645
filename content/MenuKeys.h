#pragma once
// The desktop's ways around the menus and the window, on the menus' object:
// Escape closes the screen on top (the controls over the settings), F11 or
// Alt+Enter switches between fullscreen and a window, the "PauseGame" key and a
// window losing the keyboard pause a level under way, and the touch buttons show as the touch
// controls setting says (automatically: while the player uses a touch screen).
//
// It also says where the arrows, the pad and Enter work the buttons (the
// button focus): in the main menu and the level selection, and in a level
// only over a panel (mission card, pause, shop, end, an ad), never in play,
// where they move and jump; so in the tutorial, whose pause panel they work
// and whose NEXT takes Enter of its own. The showcase keeps its arrows for
// browsing. A controls row waiting for its key
// and Alt+Enter keep theirs.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class UIManager;

namespace engine {
class ButtonFocus;
class GameObject;
} // namespace engine

namespace content {

class MenuKeys : public engine::Component {
public:
    // Closed by Escape, the first open one of the list.
    std::vector<engine::Ref<engine::GameObject>> screens;
    engine::Ref<UIManager> menus;
    engine::Ref<engine::ButtonFocus> focus;

    void onStart() override;
    void onUpdate() override;

private:
    engine::Ref<engine::GameObject> touchControls_;
    void focusForScene();
    void closeTopScreen();
    void toggleFullscreen();
    void pauseLevel();
    void togglePause(); // the "PauseGame" key: pauses a level under way, or resumes it
    void showTouchButtons();
};

} // namespace content
