/*
 * Runs the menus across scene changes: one instance claims `ins`, shows the root that fits the
 * loaded scene and turns button presses into scene loads, time scale changes and events. Pause,
 * resume and start are each announced twice, through a signal held here and through a shared
 * event. Rewarded videos take two steps: the request records which reward is wanted, and the
 * completion event later reads that record to choose the signal to raise.
 */
#include "game/play/UIManager.h"

#include "ads/AdsSequence.h"
#include "game/play/LevelController.h"
#include "game/progress/LevelManger.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameSettings.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/LongLived.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/net/UrlOpener.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* mainMenuScene = "MainMenu";
constexpr const char* gameplayScene = "MainScene";
constexpr const char* tutorialScene = "Tutorial";
constexpr const char* levelSelectionScene = "LevelSelection";
constexpr const char* tutorialKey = "Tutorial";
constexpr const char* developerPagePath = "/store/apps/developer?id=Orvatek+Studio";

// A host name with an optional port, nothing more: the setting must not be
// able to change the scheme, the path or the query of the page it opens.
bool isPlainHost(const std::string& host) {
    // Refuses an empty host before front() is read, and also a leading dot, dash or colon. The
    // cast matters because isalnum is undefined for a negative char.
    if (host.empty() || !std::isalnum(static_cast<unsigned char>(host.front()))) return false;
    const auto colon = host.find(':');
    const std::string name = host.substr(0, colon);
    const bool nameOk = std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
    });
    if (colon == std::string::npos) return nameOk;
    // "shop:8080" splits into "shop" and "8080". With "shop:80:90" the port is "80:90", which
    // fails the digit test, and "shop:" fails for its empty port.
    const std::string port = host.substr(colon + 1);
    return nameOk && !port.empty() && port.size() <= 5 &&
        std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

} // namespace

void UIManager::onCreate() {
    // A second copy, brought by a reloaded main menu, touches nothing shared
    // on its way out.
    if (!engine::claimLongLivedInstance(ins, *this)) return;

    settings = engine::GameSettings::find(engine());
    if (settings) {
        if (musicSlider) musicSlider->setValue(settings->MusicVolume);
        if (soundSlider) soundSlider->setValue(settings->SFXVolume);
    }
    // The scene already open is handled here by hand, since the load signal is connected only
    // later, in onStart.
    switchRoots(engine().scenes().activeSceneName(), true);
}

void UIManager::onStart() {
    // A copy that lost the claim must not subscribe, or one finished video could be answered
    // twice.
    if (ins != this) return;
    auto& scenes = engine().scenes();
    sceneLoadedConnection_ = scenes.sceneLoaded.connect([this](const std::string& name) { OnSceneLoaded(name); });
    sceneUnloadedConnection_ = scenes.sceneUnloaded.connect([this](const std::string& name) { OnSceneUnloaded(name); });
    rewardedVideoConnection_ =
        AdsSequence::onRewardedVideoAdCompletedEvent.connect([this] { onRewardedVideoCompleted(); });
}

void UIManager::onDestroy() {
    // The test keeps a departing second copy from clearing the pointer to the instance that stays.
    if (ins == this) ins = nullptr;
    if (auto* video = engine().video()) video->holdView(false); // a pause does not outlive its scene
}

void UIManager::OnSceneLoaded(const std::string& scene) { switchRoots(scene, true); }

void UIManager::OnSceneUnloaded(const std::string& scene) { switchRoots(scene, false); }

// Matches by substring, so "MainScene2" also counts as gameplay. A scene that matches neither
// name, such as "LevelSelection", leaves both roots as they were.
void UIManager::switchRoots(const std::string& scene, bool active) {
    if (scene.find(mainMenuScene) != std::string::npos) setActive(rootMainMenu, active);
    else if (scene.find(gameplayScene) != std::string::npos) setActive(rootGameplay, active);
}

// The end flags are static and can outlast their level, so they block a pause only while a level
// controller exists.
void UIManager::Pause() {
    // An ended level runs on to its end panel; a pause there would open its
    // panel over the end and bring the HUD back on resume.
    if (LevelController::current && LevelController::levelEnded()) return;
    ButtonSound();
    engine().time().timeScale = pausedTimeScale;
    // Nothing moves under the pause menu: the view is kept, not drawn again.
    if (auto* video = engine().video()) video->holdView(true);
    // Raised after the time scale is set, so handlers already find the game at the paused speed.
    pause.invoke();
    EventGamePause->Invoke();
}

void UIManager::Resume() {
    ButtonSound();
    // Pause saves no earlier time scale, so play continues at 1 whatever speed was in force
    // before.
    engine().time().timeScale = 1;
    if (auto* video = engine().video()) video->holdView(false);
    resume.invoke();
    EventGameResume->Invoke();
    if (AdsSequence::instance) {
        AdsSequence::instance->DestroyBannerAds();
        AdsSequence::instance->NativeDestroy();
    }
}

void UIManager::Ok() {
    EventGameStart->Invoke();
    gameStart.invoke();
}

void UIManager::ButtonSound() {
    if (auto* sounds = engine::SoundPlayer::current(engine())) sounds->play("ButtonSound");
}

void UIManager::MM_PlayLevel() {
    ButtonSound();
    const engine::PrefsStore* store = engine().prefs();
    // Without a store this reads 0, the same as a tutorial not yet done, so the tutorial is
    // loaded; a stored 1 leads to `levelToLoad`.
    const int tutorialDone = store ? store->getInt(tutorialKey, 0) : 0;
    engine().scenes().load(tutorialDone <= 0 ? std::string(tutorialScene) : levelToLoad);
}

// An empty result means the host was refused; More tests for it before opening anything.
std::string UIManager::moreGamesUrl() const {
    if (!isPlainHost(storeHost)) return {};
    return "https://" + storeHost + developerPagePath;
}

void UIManager::More() {
    ButtonSound();
    const std::string url = moreGamesUrl();
    if (url.empty()) {
        engine::Log::warning("More games: the store host \"{}\" is not a host name", storeHost);
        return;
    }
    engine().system<engine::UrlOpener>().openUrl(url);
}

void UIManager::Exit() {
    ButtonSound();
    engine().quit();
}

void UIManager::MainMenu() {
    ButtonSound();
    // Loads by position and not by name, so reordering the scene list changes where this button
    // leads.
    engine().scenes().load(0);
}

void UIManager::Restart() {
    ButtonSound();
    engine().scenes().load(engine().scenes().activeSceneIndex());
}

void UIManager::NextLevel() {
    ButtonSound();
    // Hidden at once, without waiting for the gameplay scene's unload signal to do it.
    setActive(rootGameplay, false);
    if (LevelManger::ins) LevelManger::ins->LevelCompleted(nextLevelStars);
    else engine::Log::warning("NextLevel: no level progress store, the level is not recorded");
    // LevelCompleted asks for a reload; this later request wins, so the
    // level selection is what the player sees next.
    engine().scenes().load(levelSelectionScene);
}

void UIManager::Coin2XWatchVideo() { WatchRewardedVideo(WatchVideoType::Coin2X); }

void UIManager::SkipLevel() { WatchRewardedVideo(WatchVideoType::SkipLevel); }

void UIManager::WatchRewardedVideo(WatchVideoType type) {
    ButtonSound();
    // Recorded before the video is requested because the completion event carries no argument.
    // There is one slot, so a newer request replaces the older one.
    watchVideoType = type;
    if (AdsSequence::instance) AdsSequence::instance->ShowRewardedAds(rewardedVideoSlot);
    else engine::Log::warning("No ad sequencer: the rewarded video is not shown");
}

void UIManager::CloseNativeRate() {
    ButtonSound();
    // Passes on the level-up event only after a success; closing the panel after a failure just
    // plays the click.
    if (LevelController::levelUpInProgress) EventLevelUp->Invoke();
}

void UIManager::ChangeMusisVolume() {
    if (!musicSlider) return;
    const float value = musicSlider->value();
    // Stored before the music object is looked up, so the choice is kept even in a scene without
    // music.
    if (settings) settings->MusicVolume = value;
    engine::GameObject* music = engine().find(engine::SoundPlayer::musicObjectName);
    if (!music) return;
    auto* source = music->getComponent<engine::AudioSource>();
    if (!source) return;
    // The slider scales the volume of the first entry in the sound list, so that entry has to be
    // the music. An entry at 0.8 with the slider at 0.5 plays at 0.4; with no list the slider
    // value is used alone.
    float entryVolume = 1;
    if (auto* sounds = engine::SoundPlayer::current(engine()); sounds && !sounds->sounds.empty())
        entryVolume = sounds->sounds.front().volume;
    source->setVolume(entryVolume * value);
}

void UIManager::ChangeSoundVolume() {
    // Only the setting changes here; unlike the music slider, no audio source is adjusted.
    if (soundSlider && settings) settings->SFXVolume = soundSlider->value();
}

void UIManager::onRewardedVideoCompleted() {
    switch (watchVideoType) {
    case WatchVideoType::Coins:
        engine::Log::info("Coin");
        watchVideoCoin.invoke();
        break;
    case WatchVideoType::SkipLevel:
        engine::Log::info("SkipLevel");
        skipLevel.invoke();
        break;
    case WatchVideoType::Coin2X:
        engine::Log::info("Coin2X");
        // The button goes before the reward is raised, so it can't be pressed again for a second
        // doubling.
        setActive(btn2xCoins, false);
        coin2x.invoke();
        break;
    case WatchVideoType::Rockets:
        engine::Log::info("GetRockets");
        GetRockets.invoke();
        break;
    default:
        engine::Log::error("Rewarded video reward type {} is out of range; nothing granted",
                           static_cast<int>(watchVideoType));
        // Leaves early so the closing log line appears only when a reward signal was raised.
        return;
    }
    engine::Log::info("Sample: Event received : Rewarded Videos Complete");
}
