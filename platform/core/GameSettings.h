#pragma once
// The settings asset of the run: time scale and frame rate that a level
// starts with, and the music and effects volumes that the menus' sliders
// change. One shared object for the whole run, kept in the resources under
// the name "GameSettings"; changes live in memory only.

#include <memory>

namespace engine {

class Engine;

struct GameSettings {
    static constexpr const char* resourceName = "GameSettings";

    float timeScale = 1;
    int framerate = 60;
    float MusicVolume = 0.7f;
    float SFXVolume = 0.9f;

    // The run's settings asset, or null when none was registered.
    static std::shared_ptr<GameSettings> find(Engine& engine);
};

} // namespace engine
