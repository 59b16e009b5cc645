#include "game/play/GameManager.h"

void GameManager::onCreate() { ins = this; }
void GameManager::onEnable() {}
void GameManager::onStart() {}
void GameManager::onUpdate() {}
void GameManager::onLateUpdate() {}
void GameManager::onDisable() {}
void GameManager::onDestroy() {
    if (ins == this) ins = nullptr;
}
void GameManager::StartLevel() {}
void GameManager::PlayerInit() {}
void GameManager::UIReferences() {}
void GameManager::ConvertTimer() {}
void GameManager::CutSceneEnded(engine::TimelinePlayer*) {}
void GameManager::OnEnemyDead() {}
void GameManager::TakeDamage(int) {}
void GameManager::OnPlayerDead() {}
void GameManager::SetMapTarget(engine::Transform*) {}
void GameManager::CutSceneCam() {}
void GameManager::ToggleCanvasHUD(bool) {}
engine::Routine GameManager::SlowMo(float, float) { co_return; }
engine::Routine GameManager::Wait_String(std::string) { co_return; }
void GameManager::LevelUP(float) {}
void GameManager::LevelFail(float) {}
engine::Routine GameManager::LevelEnd(float, std::string) { co_return; }
engine::Routine GameManager::ILevelUp(float) { co_return; }
engine::Routine GameManager::ILevelFailed(float) { co_return; }
void GameManager::CalculateStats() {}
void GameManager::onGameStart() {}
void GameManager::onPause() {}
void GameManager::onResume() {}
void GameManager::onLevelSkip() {}
void GameManager::onCoins2X() {}
void GameManager::OnGetRockets() {}
void GameManager::ShowBuyRockets() {}
void GameManager::BuyRockets() {}
void GameManager::WatchVideoRockets() {}
void GameManager::CloseBuyRockets() {}
void GameManager::PlaySFX(std::string) {}
std::string GameManager::clockText(float) { return "00:00"; }
GameManager::Levels* GameManager::currentRow() { return nullptr; }
bool GameManager::hasRow() const { return false; }
