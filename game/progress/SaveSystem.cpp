/*
 * Saves and loads the player's profile; both operations first set the path from the engine's data
 * directory.
 */
#include "game/progress/SaveSystem.h"

#include "game/progress/SaveFile.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <filesystem>
#include <system_error>

void SaveSystem::setPath(const engine::Engine& engine) { path = engine.dataDirectory().string() + "/player.dat"; }

void SaveSystem::save(engine::Engine& engine, const PlayerData& data) {
    setPath(engine);
    // Must come before the write, which would replace the unreadable file. A valid save of the
    // other kind also counts as unreadable here.
    if (!SaveFile::readPlayerData(path)) SaveFile::keepUnreadable(path);
    if (std::string why; !SaveFile::write(path, data, SaveFileFormat::defaultLibraryName, &why))
        engine.saves().failed("the profile", why);
}

std::optional<PlayerData> SaveSystem::LoadPlayer(const engine::Engine& engine) {
    setPath(engine);
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        engine::Log::error("Save file not found in {}", path);
        return std::nullopt;
    }
    return SaveFile::readPlayerData(path);
}
