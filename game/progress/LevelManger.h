#pragma once
// The level progress store: which levels are unlocked and how many stars each
// earned, kept in "/LevelData.dat" in the data directory. One store lives for
// the whole run (`ins`); the copy that comes with a re-entered level-selection
// scene builds that scene's icon grid, reads the file and then removes itself.
// The icons (Levels.h) read their state from `ins`.
//
// Depends on game/progress/SaveFile.h for the file, the engine's scenes and
// PrefsStore, and ads/AdsSequence.h for the main-menu interstitial.

#include "game/progress/LevelData.h"

#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace engine {
class GameObject;
}

class LevelManger : public engine::Component {
public:
    static inline LevelManger* ins = nullptr;

    int TotalLevels = 0; // at least 1 in a real scene
    engine::Ref<engine::GameObject> levelsParent;
    std::shared_ptr<engine::Template> IconPrefab;
    std::shared_ptr<LevelData::StarArray> Stars;
    int highScore = 0;
    std::shared_ptr<LevelData::FlagArray> Levels;
    bool IsGameStartedFirstTime = false;
    // Highest unlocked level, 1-based; 0 until computed. Recomputed only at
    // creation and by Reset, so it may lag behind unlocks made in this run.
    int currentLevel = 0;
    bool zigzag = false;
    bool icons = false;
    std::vector<std::shared_ptr<engine::Sprite>> icon;

    void onCreate() override;
    void onDestroy() override;

    void Load();
    void Save();
    // Records the level last started from an icon ("Complete") and reloads the scene.
    void LevelCompleted(int star);
    // Records the highest unlocked level and reloads the scene.
    void Completed(int star);
    void Reset();
    void MainMenu();

    void MakeSingleton();
    void InitializeLevel();
    void InitializeIcon();
    void InitializVariables();

    // The record last read from or prepared for the file.
    const std::optional<LevelData>& storedData() const { return data; }
    std::filesystem::path filePath() const;

private:
    void buildIcons(float scale);
    void prepareFirstStart(bool firstTimeFlag);
    void recomputeCurrentLevel();
    void growToTotalLevels();
    // Sets the stars of `level` and unlocks the one after it, within the arrays.
    void record(int level, int star, const char* caller);

    std::optional<LevelData> data;
};
