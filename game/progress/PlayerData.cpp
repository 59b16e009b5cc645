/*
 * Stores the four given values as they are, without limits.
 */
#include "game/progress/PlayerData.h"

PlayerData::PlayerData(int32_t level, int32_t health, int32_t xp, float stamina)
    : level(level), health(health), xp(xp), stamina(stamina) {}
