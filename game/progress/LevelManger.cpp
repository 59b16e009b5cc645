#include "game/progress/LevelManger.h"

#include "ads/AdsSequence.h"
#include "game/progress/SaveFile.h"

#include "platform/core/LongLived.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <string>

namespace {

// Whether an array that may be absent has an entry at a zero-based index.
// Wide enough that a stored level number of any int value stays in range.
template <typename Array>
bool holds(const std::shared_ptr<Array>& array, long long index) {
    return array && index >= 0 && static_cast<unsigned long long>(index) < array->size();
}

} // namespace

void LevelManger::onCreate() {
    MakeSingleton();
    if (zigzag) InitializeLevel();
    if (icons) InitializeIcon();
    InitializVariables();
}

void LevelManger::onDestroy() {
    if (ins == this) ins = nullptr;
}

void LevelManger::MakeSingleton() {
    // A second copy still builds this scene's icons and reads the file before it goes.
    engine::claimLongLivedInstance(ins, *this);
}

void LevelManger::InitializeLevel() { buildIcons(0.7f); }

void LevelManger::InitializeIcon() { buildIcons(1.0f); }

void LevelManger::buildIcons(float scale) {
    if (!IconPrefab) return;
    engine::Transform* parent = levelsParent ? &levelsParent->transform() : nullptr;
    for (int i = 1; i <= TotalLevels; ++i) {
        // The icon reads its level from its name before its first frame.
        engine::GameObject& iconObject =
            engine().instantiate(*IconPrefab, engine::Vec3(0), engine::identityRotation(), parent, std::to_string(i));
        iconObject.transform().setLocalScale(engine::Vec3(scale));
    }
}

std::filesystem::path LevelManger::filePath() const { return engine().dataDirectory() / "LevelData.dat"; }

void LevelManger::Load() {
    // A missing, empty or damaged file is no data: the previous record stays.
    if (auto loaded = SaveFile::readLevelData(filePath())) data = std::move(*loaded);
}

void LevelManger::Save() {
    if (!data) return; // nothing prepared: an existing save stays as it is
    data->setStars(Stars);
    data->setHighScore(highScore);
    data->setLevels(Levels);
    data->setIsGameStartedFirstTime(IsGameStartedFirstTime);
    // Written beside the old file and renamed over it, so a failed or
    // interrupted save leaves the previous progress readable; the player is
    // told that this run's progress is not kept.
    if (std::string why; !SaveFile::write(filePath(), *data, SaveFileFormat::defaultLibraryName, &why))
        engine().saves().failed("progress", why);
}

void LevelManger::prepareFirstStart(bool firstTimeFlag) {
    const auto count = static_cast<std::size_t>(std::max(TotalLevels, 0));
    Stars = std::make_shared<LevelData::StarArray>(count, 0);
    highScore = 0;
    Levels = std::make_shared<LevelData::FlagArray>(count, false);
    if (count > 0) (*Levels)[0] = true;
    IsGameStartedFirstTime = firstTimeFlag;
    data = LevelData(Stars, highScore, Levels, IsGameStartedFirstTime);
}

void LevelManger::InitializVariables() {
    Load();
    IsGameStartedFirstTime = data ? data->getIsGameStartedFirstTime() : true;
    if (IsGameStartedFirstTime) {
        if (!data) SaveFile::keepUnreadable(filePath());
        prepareFirstStart(false);
        Save();
        Load();
    } else {
        Stars = data->getStars();
        highScore = data->getHighScore();
        Levels = data->getLevels();
        IsGameStartedFirstTime = data->getIsGameStartedFirstTime();
        growToTotalLevels();
    }
    recomputeCurrentLevel();
}

// A save from a game with fewer levels: the new levels start locked with no
// stars, and the next save writes them. A save with more levels than the
// game keeps its extra entries as they are.
void LevelManger::growToTotalLevels() {
    const auto count = static_cast<std::size_t>(std::max(TotalLevels, 0));
    if (Stars && Stars->size() < count) Stars->resize(count, 0);
    if (Levels && Levels->size() < count) Levels->resize(count, false);
}

void LevelManger::recomputeCurrentLevel() {
    if (!Levels) return;
    for (std::size_t i = Levels->size(); i > 0; --i)
        if ((*Levels)[i - 1]) {
            currentLevel = static_cast<int>(i);
            return;
        }
}

void LevelManger::record(int level, int star, const char* caller) {
    if (!holds(Stars, static_cast<long long>(level) - 1)) {
        const std::size_t known = Stars ? Stars->size() : 0;
        engine::Log::warning("LevelManger.{}: level {} is not one of the {} levels in the progress; nothing recorded",
                             caller, level, known);
        return;
    }
    (*Stars)[static_cast<std::size_t>(level - 1)] = star;
    // The last level has no next one to unlock.
    if (holds(Levels, level)) (*Levels)[static_cast<std::size_t>(level)] = true;
    Save();
}

// Every won level is recorded, the last one and replays once all are
// unlocked included: skipping the record then lost the player's result.
void LevelManger::LevelCompleted(int star) {
    const int started = engine().prefs() ? engine().prefs()->getInt("Complete", 0) : 0;
    record(started, star, "LevelCompleted");
    engine().scenes().load(engine().scenes().activeSceneName());
}

void LevelManger::Completed(int star) {
    engine::Log::info("{}", currentLevel);
    record(currentLevel, star, "Completed");
    engine().scenes().load(engine().scenes().activeSceneName());
}

void LevelManger::Reset() {
    // The file asks the next creation for a first-start initialisation.
    prepareFirstStart(true);
    recomputeCurrentLevel();
    Save();
    // The running store has just been initialised; were the flag kept, every
    // later save of this run would ask for a re-initialisation again and the
    // next creation would wipe the progress made after the reset.
    IsGameStartedFirstTime = false;
    engine().scenes().load(engine().scenes().activeSceneName());
}

void LevelManger::MainMenu() {
    engine().scenes().load("MainMenu");
    if (AdsSequence::instance && !AdsSequence::instance->NoInternet) AdsSequence::instance->ShowInterstitialAds(4);
}
