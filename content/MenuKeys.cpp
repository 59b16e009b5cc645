#include "content/MenuKeys.h"

#include "content/Settings.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/core/SceneManager.h"
#include "platform/controls/KeyRebinder.h"
#include "platform/ui/ButtonFocus.h"

namespace content {
namespace {

// A controls row waiting for its key, or one that took this very key press.
bool aRowTakesTheKey(engine::Engine& engine) {
    for (auto* rebinder : engine.findObjectsOfType<engine::KeyRebinder>())
        if (rebinder->isListening() || rebinder->answeredThisFrame()) return true;
    return false;
}

// The pad's Start is "Cancel" as well as "PauseGame": on the open weapon
// wheel it only backs out of the wheel.
bool theWheelTakesThePress(const engine::InputAxes& input) {
    const weaponselector* wheel = GameManager::ins ? GameManager::ins->WpHandler.get() : nullptr;
    return wheel && wheel->takesCancel() && input.getDeviceButtonDown("Cancel");
}

} // namespace

void MenuKeys::onStart() {
    if (!focus) return;
    focus->keysFree = [&engine = engine()] {
        return !aRowTakesTheKey(engine) && !engine.input().getKey(engine::Key::LeftAlt); // Alt+Enter: the window's
    };
}

void MenuKeys::focusForScene() {
    if (!focus) return;
    const std::string& scene = engine().scenes().activeSceneName();
    // The training ground walks on the arrows and the d-pad as a level does:
    // there too they work the buttons only over a panel (its pause).
    const bool play = scene == "MainScene" || scene == "Tutorial";
    const bool on = play || scene == "MainMenu" || scene == "LevelSelection";
    if (focus->enabled() != on) focus->setEnabled(on);
    focus->panelsOnly = play;
}

void MenuKeys::onUpdate() {
    focusForScene();
    const engine::InputAxes& input = engine().input();
    // Escape while a controls row waits for a key only cancels that row.
    if (input.getKeyDown(engine::Key::Escape) && !aRowTakesTheKey(engine())) closeTopScreen();
    if (input.getKeyDown(engine::Key::F11) ||
        (input.getKey(engine::Key::LeftAlt) && input.getKeyDown(engine::Key::Return)))
        toggleFullscreen();
    if (engine().rawInput().focusLost) pauseLevel();
    if (input.getButtonDown("PauseGame") && !theWheelTakesThePress(input)) togglePause();
    showTouchButtons();
}

void MenuKeys::closeTopScreen() {
    for (auto& screen : screens) {
        if (screen && screen->activeSelf()) {
            screen->setActive(false);
            return;
        }
    }
}

void MenuKeys::toggleFullscreen() {
    Settings s = Settings::load(engine().prefs());
    s.fullscreen = !s.fullscreen;
    applySettings(engine(), s);
}

void MenuKeys::pauseLevel() {
    if (!menus || !GameManager::ins || GameManager::ins->levelEnded()) return;
    if (time().timeScale == 0) return; // paused already
    // The shop holds the level already; a pause panel would open under it
    // and its CLOSE would set the level running behind the pause.
    if (const auto& shop = GameManager::ins->pnlRockets; shop && shop->activeInHierarchy()) return;
    menus->Pause();
}

void MenuKeys::togglePause() {
    if (menus && time().timeScale == UIManager::pausedTimeScale && GameManager::ins && !GameManager::ins->levelEnded())
        menus->Resume();
    else pauseLevel();
}

void MenuKeys::showTouchButtons() {
    // Looked for again only now and then: a level without touch controls
    // costs no search every frame.
    if (!touchControls_ && time().frameCount % 30 == 0)
        if (auto* found = engine().find("TouchControls")) touchControls_ = *found;
    if (!touchControls_) return;
    engine::GameObject* controls = touchControls_.get();
    const Settings s = Settings::load(engine().prefs());
    const bool shown = s.touchControls == TouchControlsMode::Always ||
        (s.touchControls == TouchControlsMode::Automatic && engine().rawInput().touchLastUsed);
    // The look area stays: it is unseen, and a click on it takes the mouse look.
    for (auto* child : controls->transform().children())
        if (child->gameObject().name() != "LookArea" && child->gameObject().activeSelf() != shown)
            child->gameObject().setActive(shown);
}

} // namespace content
