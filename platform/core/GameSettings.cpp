/*
 * Looks up the shared settings in the engine's resources by fixed name.
 */
#include "platform/core/GameSettings.h"

#include "platform/core/Engine.h"

namespace engine {

std::shared_ptr<GameSettings> GameSettings::find(Engine& engine) {
    return engine.resources().get<GameSettings>(resourceName);
}

} // namespace engine
