#pragma once
// Gamepad mappings a player adds for a pad SDL does not know: a text file of
// SDL mapping lines (the format of the community gamecontrollerdb.txt), one
// pad a line, "#" starting a comment. Lines SDL refuses are skipped, with
// one warning for the file. Needs SDL's game controller part started.

#include <filesystem>

namespace engine {

// The number of mappings added or updated; 0 when the file is not there.
int addGamepadMappings(const std::filesystem::path& file);

// The player's own file in the data directory, then the file named by
// SDL_GAMECONTROLLERCONFIG_FILE (later lines win for the same pad).
void addPlayersGamepadMappings(const std::filesystem::path& dataDir);

} // namespace engine
