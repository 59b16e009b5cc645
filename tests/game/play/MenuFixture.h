#pragma once
// Small scene data for the menus tests: the menus object with its two screen
// roots, widgets and sliders, a sound player whose clips are long enough to
// count the effects it plays, and the scenes the menus know by name.

#include "game/play/UIManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <memory>
#include <string>
#include <vector>

namespace menu_fixture {

inline std::shared_ptr<engine::AudioClip> silentClip(const std::string& name, float seconds) {
    return std::make_shared<engine::AudioClip>(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000)),
                                               8000);
}

// The menus object as the main menu scene (or the resource template) carries it.
inline void buildMenus(engine::GameObject& root) {
    auto& ui = root.addComponent<UIManager>();
    auto& e = root.engine();
    auto child = [&](const char* name, bool active = true) -> engine::GameObject& {
        auto& o = e.createObject(name, &root.transform());
        o.setActive(active);
        return o;
    };
    ui.rootMainMenu = child("rootMainMenu", false);
    ui.rootGameplay = child("rootGameplay", false);
    ui.btnSkipLevel = child("btnSkipLevel");
    ui.btn2xCoins = child("btn2xCoins");
    ui.musicSlider = child("musicSlider").addComponent<engine::Slider>();
    ui.soundSlider = child("soundSlider").addComponent<engine::Slider>();
    ui.musicSlider->setValue(0.5f);
    ui.soundSlider->setValue(0.5f);
    ui.imgHealth = child("imgHealth").addComponent<engine::Image>();
    ui.imgWeapon = child("imgWeapon").addComponent<engine::Image>();
    ui.txtTime = child("txtTime").addComponent<engine::Text>();
}

inline UIManager& addMenus(engine::Engine& e) {
    auto& root =
        e.instantiate(engine::Template{buildMenus}, engine::Vec3{0}, engine::identityRotation(), nullptr, "UIManager");
    return *root.getComponent<UIManager>();
}

// Entry 0 is the music; "ButtonSound" lasts long enough to be counted.
inline engine::SoundPlayer& addSounds(engine::Engine& e, float musicVolume = 0.5f) {
    auto& player = e.createObject("Sounds").addComponent<engine::SoundPlayer>();
    player.sounds = {{"Music", {silentClip("music", 4)}, musicVolume}, {"ButtonSound", {silentClip("click", 30)}, 1}};
    return player;
}

inline std::size_t buttonSounds(engine::Engine& e) {
    auto* player = engine::SoundPlayer::current(e);
    return player && player->effectsSource() ? player->effectsSource()->oneShotCount() : 0;
}

// Index 0 is the main menu, as in the game's build.
inline void registerScenes(engine::Engine& e) {
    auto& scenes = e.scenes();
    scenes.registerScene("MainMenu", [](engine::Engine& e) {
        addSounds(e);
        addMenus(e);
    });
    for (const char* name : {"LevelSelection", "Loading", "Tutorial"})
        scenes.registerScene(name, [name](engine::Engine& e) { e.createObject(std::string(name) + " content"); });
    scenes.registerScene("MainScene", [](engine::Engine& e) {
        addSounds(e);
        e.createObject("level");
    });
}

} // namespace menu_fixture
