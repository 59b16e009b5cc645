/*
 * Copies the time scale and frame rate into the engine's clock on creation.
 */
#include "platform/core/LevelInitializer.h"

#include "platform/core/GameSettings.h"
#include "platform/core/Engine.h"

namespace engine {

void LevelInitializer::onCreate() {
    const auto found = GameSettings::find(engine());
    // Without a registered asset the struct's defaults apply: 1 and 60.
    const GameSettings settings = found ? *found : GameSettings{};
    engine().time().timeScale = settings.timeScale;
    engine().time().targetFrameRate = settings.framerate;
}

} // namespace engine
