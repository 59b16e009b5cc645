#include "game/play/UIManager.h"

#include "ads/AdsSequence.h"
#include "platform/audio/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Slider.h"

namespace {

constexpr const char* mainMenuScene = "MainMenu";
constexpr const char* gameplayScene = "MainScene";

void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->setActive(active);
}

} // namespace

void UIManager::onCreate() {
    if (ins && ins != this) {
        // A second copy, brought by a reloaded main menu: it leaves at the
        // end of the frame and touches nothing shared on its way out.
        engine().destroy(gameObject());
        return;
    }
    ins = this;
    engine().keepAcrossLoads(gameObject());

    settings = engine::GameSettings::find(engine());
    if (settings) {
        if (musicSlider) musicSlider->setValue(settings->MusicVolume);
        if (soundSlider) soundSlider->setValue(settings->SFXVolume);
    }
    switchRoots(engine().scenes().activeSceneName(), true);
}

void UIManager::onStart() {
    if (ins != this) return;
    auto& scenes = engine().scenes();
    sceneLoadedConnection_ = scenes.sceneLoaded.connect([this](const std::string& name) { OnSceneLoaded(name); });
    sceneUnloadedConnection_ =
        scenes.sceneUnloaded.connect([this](const std::string& name) { OnSceneUnloaded(name); });
    rewardedVideoConnection_ =
        AdsSequence::onRewardedVideoAdCompletedEvent.connect([this] { onRewardedVideoCompleted(); });
}

void UIManager::onDestroy() {
    if (ins == this) ins = nullptr;
}

void UIManager::OnSceneLoaded(const std::string& scene) { switchRoots(scene, true); }

void UIManager::OnSceneUnloaded(const std::string& scene) { switchRoots(scene, false); }

void UIManager::switchRoots(const std::string& scene, bool active) {
    if (scene.find(mainMenuScene) != std::string::npos)
        setActive(rootMainMenu, active);
    else if (scene.find(gameplayScene) != std::string::npos)
        setActive(rootGameplay, active);
}

void UIManager::Pause() {
    ButtonSound();
    engine().time().timeScale = pausedTimeScale;
    pause.invoke();
    EventGamePause->Invoke();
}

void UIManager::Resume() {
    ButtonSound();
    engine().time().timeScale = 1;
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

void UIManager::ButtonSound() {}
void UIManager::MM_PlayLevel() {}
void UIManager::More() {}
void UIManager::Exit() {}
void UIManager::MainMenu() {}
void UIManager::Restart() {}
void UIManager::NextLevel() {}
void UIManager::Coin2XWatchVideo() {}
void UIManager::SkipLevel() {}
void UIManager::WatchRewardedVideo(WatchVideoType) {}
void UIManager::CloseNativeRate() {}
void UIManager::ChangeMusisVolume() {}
void UIManager::ChangeSoundVolume() {}
void UIManager::onRewardedVideoCompleted() {}
std::string UIManager::moreGamesUrl() const { return {}; }
