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

class SaveSystem {
public:
    // The profile file; set again at the start of every save and load, from
    // the data directory of the engine concerned.
    static inline std::string path;

    // Saves the profile component (Player). A template, as PlayerData's
    // constructor is, so that this class does not depend on that component.
    template <typename Profile>
    static void SavePlayer(const Profile& player) {
        save(player.engine(), PlayerData(player));
    }
    // The stored profile, or nothing when the file is missing (one error line)
    // or holds anything but a profile (no message).
    static std::optional<PlayerData> LoadPlayer(const engine::Engine& engine);

private:
    static void save(engine::Engine& engine, const PlayerData& data);
    static void setPath(const engine::Engine& engine);
};
