#pragma once
// The level progress record kept in "/LevelData.dat": stars and unlocked flag per
// level (index i is level i+1), the high score and the first-start flag.
//
// The arrays are held by shared pointer because the progress store and this record
// share them: the store hands its arrays to the record before a save and takes the
// record's arrays after a load, so a change made through one is seen by the other.
// A null pointer is an array that is absent from the file (written as a null object),
// which is not the same as an empty array.

#include <cstdint>
#include <memory>
#include <vector>

class LevelData {
public:
    using StarArray = std::vector<int32_t>;
    using FlagArray = std::vector<bool>;

    LevelData() = default;
    LevelData(std::shared_ptr<StarArray> stars, int32_t highScore, std::shared_ptr<FlagArray> levels,
              bool isGameStartedFirstTime);

    void setStars(std::shared_ptr<StarArray> stars);
    const std::shared_ptr<StarArray>& getStars() const { return Stars; }

    void setHighScore(int32_t value) { highScore = value; }
    int32_t getHighScore() const { return highScore; }

    void setLevels(std::shared_ptr<FlagArray> levels);
    const std::shared_ptr<FlagArray>& getLevels() const { return Levels; }

    void setIsGameStartedFirstTime(bool value) { IsGameStartedFirstTime = value; }
    bool getIsGameStartedFirstTime() const { return IsGameStartedFirstTime; }

private:
    std::shared_ptr<StarArray> Stars;
    int32_t highScore = 0;
    std::shared_ptr<FlagArray> Levels;
    bool IsGameStartedFirstTime = false;
};
