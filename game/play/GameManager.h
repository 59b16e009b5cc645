#pragma once
// The level controller: one per gameplay scene. It owns the level table,
// plays the row picked by the persistent level number, places and arms the
// player, runs the optional cut scene and typed instruction, counts down the
// level time, the remaining targets and the base health, and ends the level
// once, in success or failure, with the end panel of the menus component.
// It also answers the menus' game-wide events (start, pause, resume and the
// rewarded-video rewards) and runs the rockets shop.
//
// The scene's wiring reaches it through GameManager::ins; the level's pieces
// reach the part they need through LevelController::current.

#include "game/play/LevelController.h"
#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SharedEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Image;
class RadarMap;
class Sprite;
class Text;
class TimelinePlayer;
class Transform;
} // namespace engine

class weaponselector;
class minigun;
class RPG;

class GameManager : public engine::Component, public LevelController {
public:
    enum class WeaponType : std::int32_t { MiniGun = 0, RPG = 1 };

    // One row of the level table; everything comes from scene data.
    struct Levels {
        std::string levelDesc;
        engine::Ref<engine::GameObject> item;      // the level's content, inactive until chosen
        engine::Ref<engine::GameObject> playerPos; // marker: where the player stands and faces
        int targets = 0;
        WeaponType weaponType = WeaponType::MiniGun;
        int ammo = 0;     // minigun reserve
        int clipSize = 0; // minigun rounds loaded at the start
        int rockets = 0;  // rocket launcher reserve
        bool hasPreCutScene = false;
        engine::Ref<engine::TimelinePlayer> cutScene;
        bool hasEvent = false;
        engine::CallbackList EventLevelStart;
        bool hasIns = false;
        std::string instruction; // localisation term
    };

    // End-of-level outcome.
    static constexpr int cashPerTarget = 100;
    static constexpr float successPanelDelay = 1.0f; // after the HUD is hidden
    static constexpr float failurePanelDelay = 1.5f;
    static constexpr int failuresBeforeSkip = 2;
    static constexpr int ratingInterval = 3;
    // Time scales.
    static constexpr float instructionTimeScale = 0.0001f;
    static constexpr float shopTimeScale = 0.001f;
    static constexpr float typewriterStepSeconds = 0.05f; // real time
    // Rockets shop and rewards.
    static constexpr int rocketsPerPurchase = 3;
    static constexpr int skippedLevelStars = 3;
    static constexpr const char* levelSelectionScene = "LevelSelection"; // after skipping the last level

    // Shared across scenes for the whole run.
    static inline GameManager* ins = nullptr;
    static inline int levelNo = 0;
    static inline int pId = 0;
    static inline int levelScore = 0;
    static inline int countLevelFail = 0;
    static inline int countSeekerRockets = 0;

    // Scene data and run-time state.
    std::vector<Levels> levels = std::vector<Levels>(2);
    bool isComplete = false;
    bool timeStop = true;
    int countRemainingTargets = 0;
    engine::Ref<engine::GameObject> player;
    engine::Ref<minigun> miniGun;
    engine::Ref<RPG> rpg;
    std::shared_ptr<engine::Sprite> spMinigun;
    std::shared_ptr<engine::Sprite> spRpg;
    engine::Ref<weaponselector> WpHandler;
    engine::Ref<engine::Image> imgBaseHealth;
    engine::Ref<engine::Image> imgWeapon;
    engine::Ref<engine::GameObject> btnSkipLevel;
    engine::Ref<engine::Text> txtSuccessTotalCash;
    engine::Ref<engine::Text> txtFailCash;
    engine::Ref<engine::Text> txtIns;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Text> txtRequiredAmount;
    engine::Vec2 timeMinMax{0, 0}; // x minimum, y maximum seconds
    engine::Ref<engine::Canvas> CanvasHUD;
    engine::Ref<engine::GameObject> cf2Cntrl;
    engine::Ref<engine::RadarMap> map;
    engine::Ref<engine::GameObject> cutSceneCam;
    engine::Ref<engine::Camera> fpsCam;
    engine::Ref<engine::Camera> weaponCam;
    float baseHealth = 0;
    float baseMaxHealth = 0;
    std::string Message;
    float myTimer = 0;
    engine::Ref<engine::GameObject> btnRocket2;
    engine::Ref<engine::Text> txtGuidedRpg;
    engine::Ref<engine::Text> txtTotalCash;
    engine::Ref<engine::GameObject> pnlRockets;
    int buyRocketPrice = 1000;
    std::shared_ptr<engine::SharedEvent> eventShow;
    std::shared_ptr<engine::SharedEvent> eventClose;

    // Engine hooks.
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onLateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

    // Level flow.
    void StartLevel();
    void PlayerInit();
    void UIReferences();
    void ConvertTimer();
    void CutSceneEnded(engine::TimelinePlayer& director);
    // A cut scene is watched without the level's HUD and the menus' readouts.
    void showHudsForCutScene(bool inCutScene);
    void OnEnemyDead() override;
    void TakeDamage(int val) override;
    // Raised with the damage each time a bomb hits the base (the HUD flashes the bar).
    engine::Event<int> baseDamaged;
    void OnPlayerDead();
    void SetMapTarget(engine::Transform* t);
    void CutSceneCam();
    void ToggleCanvasHUD(bool toggle);
    // The HUD's weapon icon shows the weapon in the player's hands.
    void showWeaponInHand();
    engine::Routine SlowMo(float time, float timeScale);
    engine::Routine Wait_String(std::string s);

    // Outcome.
    void LevelUP(float time);
    void LevelFail(float time);
    engine::Routine LevelEnd(float time, std::string sfx);
    engine::Routine ILevelUp(float time);
    engine::Routine ILevelFailed(float time);
    void CalculateStats();

    // Answers to the menus' game-wide events.
    void onGameStart();
    void onPause();
    void onResume();
    void onLevelSkip();
    void onCoins2X();
    void OnGetRockets();

    // Rockets shop.
    void ShowBuyRockets() override;
    void BuyRockets();
    void WatchVideoRockets();
    void CloseBuyRockets();
    void PlaySFX(std::string name);

    // The clock text for `secondsLeft`, "mm:ss".
    static std::string clockText(float secondsLeft);
    // What the clock reads until the countdown starts.
    static constexpr std::string_view clockBeforeCountdown = "--:--";

    engine::GameObject* playerObject() const override { return player.get(); }

    // The row being played, or null when the table has none.
    Levels* currentRow();

private:
    bool hasRow() const;

    std::vector<engine::Connection> menuHandlers_;
    engine::Connection cutSceneStopped_;
};
