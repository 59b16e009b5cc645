/*
 * Hands the lines of mapping files to SDL one by one and counts what SDL takes and what it
 * refuses. The player's two files go through the same reader in a fixed order, and a missing or
 * unreadable one adds nothing. SDL holds the mappings; no state is kept here.
 */
#include "platform/backend/sdl/GamepadMappings.h"

#include "platform/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace engine {
namespace {

// Longer than any real mapping line: a file that is not a mapping file is
// not read to its end into one string.
constexpr std::size_t longestLine = 4096;

bool isComment(const std::string& line) {
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string::npos || line[first] == '#';
}

} // namespace

int addGamepadMappings(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return 0;
    std::ifstream in(file);
    int added = 0, skipped = 0, firstSkipped = 0, number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (isComment(line)) continue;
        // SDL answers 1 for a new mapping, 0 for an update of a known pad and -1 for a refusal, so
        // both 0 and 1 count as added.
        if (line.size() <= longestLine && SDL_GameControllerAddMapping(line.c_str()) >= 0) {
            ++added;
        } else if (skipped++ == 0) {
            firstSkipped = number;
        }
    }
    if (skipped > 0)
        Log::warning(
            "Input: {} gamepad mapping line(s) of {} are not SDL mappings and were skipped (the first is line {})",
            skipped, file.string(), firstSkipped);
    return added;
}

void addPlayersGamepadMappings(const std::filesystem::path& dataDir) {
    if (!dataDir.empty()) addGamepadMappings(dataDir / "gamecontrollerdb.txt");
    if (const char* named = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); named && *named) addGamepadMappings(named);
}

} // namespace engine
