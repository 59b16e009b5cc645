/*
 * Switches the tutorial between running and paused by changing the time scale, the panel and the
 * controls together, driven by each frame's input or by outside calls.
 */
#include "content/TutorialPause.h"

#include "game/play/UIManager.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"

namespace content {

// The panel's own active flag is the pause state, so there is no second flag to keep in step.
bool TutorialPause::paused() const { return panel && panel->activeSelf(); }

void TutorialPause::Pause() {
    // With no panel nothing stops, as there would be nothing to resume from.
    if (paused() || !panel) return;
    engine().time().timeScale = UIManager::pausedTimeScale;
    panel->setActive(true);
    if (controls) controls->setActive(false);
}

void TutorialPause::Resume() {
    if (!paused()) return;
    engine().time().timeScale = 1;
    panel->setActive(false);
    if (controls) controls->setActive(true);
}

void TutorialPause::onUpdate() {
    const engine::InputAxes& input = engine().input();
    // Losing focus only ever pauses; regaining it does not resume.
    if (engine().rawInput().focusLost) Pause();
    // Start is "Cancel" as well: on the open wheel it only backs out of the wheel.
    const bool wheelTakesIt = selector && selector->takesCancel() && input.getDeviceButtonDown("Cancel");
    if (input.getButtonDown("PauseGame") && !wheelTakesIt) {
        if (paused()) Resume();
        else Pause();
    }
}

} // namespace content
