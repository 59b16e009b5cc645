#pragma once
// Saves and loads the player profile in "/player.dat" in the data directory.
// A save replaces the file atomically (a temporary file renamed into place),
// so a failed save leaves the previous profile readable; a file that holds no
// readable profile is kept aside before a save replaces it.

#include "game/progress/PlayerData.h"

#include <optional>
#include <string>

namespace engine {
class Engine;
}
class Player;

class SaveSystem {
public:
    // The profile file; set again at the start of every save and load, from
    // the data directory of the engine concerned.
    static inline std::string path;

    static void SavePlayer(const Player& player);
    // The stored profile, or nothing when the file is missing (one error line)
    // or holds anything but a profile (no message).
    static std::optional<PlayerData> LoadPlayer(const engine::Engine& engine);

private:
    static void setPath(const engine::Engine& engine);
};
