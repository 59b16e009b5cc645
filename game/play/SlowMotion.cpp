#include "game/play/SlowMotion.h"

#include "platform/core/Engine.h"
#include "platform/input/InputAxes.h"

void SlowMotion::onUpdate() {
    if (!enableSloMo) return;
    const auto& input = engine().input(); // the "SlowMotion" button, Q unless the player changed it
    if (!input.getButtonDown("SlowMotion") && !input.getButtonUp("SlowMotion")) return;
    // Both edges can land in one frame (a very short tap): the key's state at
    // the end of the frame decides. An edge only moves between the two speeds
    // that slow motion owns: Q pressed under the pause panel, the rockets shop
    // or an instruction must not set the stopped game running again.
    auto& time = engine().time();
    const bool held = input.getButton("SlowMotion");
    const float from = held ? normalTimeScale : slowTimeScale;
    if (time.timeScale != from) return;
    time.timeScale = held ? slowTimeScale : normalTimeScale;
    time.fixedDeltaTime = time.timeScale * fixedStepAtNormalSpeed;
}
