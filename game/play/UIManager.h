#pragma once
// The menus component: the one long-lived object that carries the main-menu
// screen and the gameplay screens, lends its HUD widgets to the level
// controller and the weapon switcher, and owns the game-wide events.
//
// The static events are the game's broadcast of menu decisions (start,
// pause, resume, the rewards of rewarded videos); the level controller
// listens to them while it is enabled. The SharedEvents are the assets that
// scene data hangs the panels, sounds and animations on.
//
// The button actions live here too, so every button of every screen calls
// into the one surviving copy.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/SharedEvent.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
struct GameSettings;
class Image;
class Slider;
class Text;
} // namespace engine

class UIManager : public engine::Component {
public:
    // The reward that the next completed rewarded video grants.
    enum class WatchVideoType : std::int32_t { Coins = 0, SkipLevel = 1, Coin2X = 2, Rockets = 3 };

    // Handler types of the static events: parameterless callbacks.
    using GameStartEvent = std::function<void()>;
    using PauseEvent = std::function<void()>;
    using ResumeEvent = std::function<void()>;
    using SkipLevelEvent = std::function<void()>;
    using WatchVideCoins = std::function<void()>;
    using Coin2XEvent = std::function<void()>;
    using RocketsEvent = std::function<void()>;

    // The one surviving menus component; null until a scene or the template brings it.
    static inline UIManager* ins = nullptr;

    static inline engine::Event<> gameStart;
    static inline engine::Event<> pause;
    static inline engine::Event<> resume;
    static inline engine::Event<> skipLevel;
    static inline engine::Event<> watchVideoCoin;
    static inline engine::Event<> coin2x;
    static inline engine::Event<> GetRockets;

    static constexpr float pausedTimeScale = 0.00099f;
    static constexpr int rewardedVideoSlot = 3;
    static constexpr int nextLevelStars = 3;

    // Fields set by scene data.
    WatchVideoType watchVideoType = WatchVideoType::Coins; // pending reward; set at run time
    engine::Ref<engine::GameObject> rootMainMenu;
    engine::Ref<engine::GameObject> rootGameplay;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> soundSlider;
    std::string levelToLoad = "LevelSelection";
    engine::Ref<engine::Image> imgHealth;
    engine::Ref<engine::Image> imgWeapon;
    engine::Ref<engine::GameObject> btnSkipLevel;
    engine::Ref<engine::GameObject> btn2xCoins;
    engine::Ref<engine::Text> txtSuccessTotalCash;
    engine::Ref<engine::Text> txtFailCash;
    engine::Ref<engine::Text> txtIns;
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Text> txtRequired;
    engine::Ref<engine::Text> txtAmmo;
    // The gameplay screen's readouts (clock, base, targets, weapon, pause),
    // put away while a level's cut scene plays.
    engine::Ref<engine::GameObject> hud;
    // Host of the app store whose developer page "More" opens, e.g.
    // "play.google.com". A setting rather than code, so a store move or a
    // regional store needs no new build. Empty: "More" opens nothing.
    std::string storeHost;

    // Never null: each starts as an event of its own, and scene data may
    // replace it with the shared asset of the same name.
    std::shared_ptr<engine::SharedEvent> EventBeforeStart = std::make_shared<engine::SharedEvent>("EventBeforeStart");
    std::shared_ptr<engine::SharedEvent> EventInstruction = std::make_shared<engine::SharedEvent>("EventInstruction");
    std::shared_ptr<engine::SharedEvent> EventGameStart = std::make_shared<engine::SharedEvent>("EventGameStart");
    std::shared_ptr<engine::SharedEvent> EventGamePause = std::make_shared<engine::SharedEvent>("EventGamePause");
    std::shared_ptr<engine::SharedEvent> EventGameResume = std::make_shared<engine::SharedEvent>("EventGameResume");
    std::shared_ptr<engine::SharedEvent> EventGameOver = std::make_shared<engine::SharedEvent>("EventGameOver");
    std::shared_ptr<engine::SharedEvent> EventLevelUp = std::make_shared<engine::SharedEvent>("EventLevelUp");
    std::shared_ptr<engine::SharedEvent> EventLevelUpRate = std::make_shared<engine::SharedEvent>("EventLevelUpRate");

    // The settings asset "GameSettings", loaded at creation; null without it.
    std::shared_ptr<engine::GameSettings> settings;

    // Engine hooks.
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // Scene notifications: switch the screen roots by scene name.
    void OnSceneLoaded(const std::string& scene);
    void OnSceneUnloaded(const std::string& scene);

    // Button actions.
    void ButtonSound();
    void MM_PlayLevel();
    void More();
    void Exit();
    void MainMenu();
    void Pause();
    void Resume();
    void Restart();
    void NextLevel();
    void Coin2XWatchVideo();
    void SkipLevel();
    void WatchRewardedVideo(WatchVideoType type);
    void CloseNativeRate();
    void Ok();
    void ChangeMusisVolume();
    void ChangeSoundVolume();

    // Grants the pending reward of a rewarded video watched to the end.
    void onRewardedVideoCompleted();

    // The store page that "More" opens; empty when `storeHost` is not a plain host name.
    std::string moreGamesUrl() const;

private:
    void switchRoots(const std::string& scene, bool active);

    engine::ScopedConnection sceneLoadedConnection_;
    engine::ScopedConnection sceneUnloadedConnection_;
    engine::ScopedConnection rewardedVideoConnection_;
};
