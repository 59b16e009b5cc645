#pragma once
// The player profile record kept in "/player.dat".

#include <cstdint>

class PlayerData {
public:
    PlayerData() = default;
    PlayerData(int32_t level, int32_t health, int32_t xp, float stamina);

    // Copies the four values of the profile component. A template so that this
    // record does not depend on the component that shows the profile.
    template <typename Profile>
    requires requires(const Profile& p) {
        p.level;
        p.health;
        p.xp;
        p.stamina;
    }
    explicit PlayerData(const Profile& player)
        : level(static_cast<int32_t>(player.level)),
          health(static_cast<int32_t>(player.health)),
          xp(static_cast<int32_t>(player.xp)),
          stamina(static_cast<float>(player.stamina)) {}

    int32_t level = 0;
    int32_t health = 0;
    int32_t xp = 0;
    float stamina = 0.0f;
};
