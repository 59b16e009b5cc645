#include "game/play/SlowMotion.h"

#include "platform/core/Engine.h"
#include "platform/input/InputState.h"

void SlowMotion::onUpdate() {
    if (!enableSloMo) return;
    const auto& keys = engine().rawInput();
    if (!keys.keyDown(engine::Key::Q) && !keys.keyUp(engine::Key::Q)) return;
    // Both edges can land in one frame (a very short tap): the key's state at
    // the end of the frame decides.
    auto& time = engine().time();
    time.timeScale = keys.key(engine::Key::Q) ? slowTimeScale : normalTimeScale;
    time.fixedDeltaTime = time.timeScale * fixedStepAtNormalSpeed;
}
