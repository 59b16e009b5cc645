/*
 * Stores the array pointers it is given without copying the arrays, so the caller's own pointers
 * still reach the same data.
 */
#include "game/progress/LevelData.h"

#include <utility>

LevelData::LevelData(std::shared_ptr<StarArray> stars, int32_t highScore, std::shared_ptr<FlagArray> levels,
                     bool isGameStartedFirstTime)
    : Stars(std::move(stars)),
      highScore(highScore),
      Levels(std::move(levels)),
      IsGameStartedFirstTime(isGameStartedFirstTime) {}

// Swaps the pointer only; other holders of the earlier array keep it unchanged.
void LevelData::setStars(std::shared_ptr<StarArray> stars) { Stars = std::move(stars); }

void LevelData::setLevels(std::shared_ptr<FlagArray> levels) { Levels = std::move(levels); }
