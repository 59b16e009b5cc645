#pragma once
// The player's settings: look, sound, window, HUD and touch controls. Kept
// in the PrefsStore, each written the moment the player changes it, and read
// at start; a value out of its range (a hand-edited or damaged store) is
// brought back into it, so no setting can break the view.

#include <string>

class camerarotate;
class playerrotate;

namespace engine {
class Engine;
class PrefsStore;
} // namespace engine

namespace content {

enum class TouchControlsMode { Automatic, Always, Never };

struct Settings {
    float lookSensitivity = 1; // times the rig's own turn speeds
    bool invertY = false;
    float fieldOfView = 65; // degrees, vertical
    float musicVolume = 0.7f;
    float effectsVolume = 0.9f;
    bool fullscreen = false;
    bool vsync = true;
    float hudScale = 1;
    TouchControlsMode touchControls = TouchControlsMode::Automatic;

    struct Range {
        float min, max;
    };
    // Up to five times the default: the look's speed before its mouse scale
    // was brought down to a fifth stays within reach.
    static constexpr Range sensitivityRange{0.2f, 5};
    static constexpr Range fieldOfViewRange{50, 100};
    static constexpr Range volumeRange{0, 1};
    static constexpr Range hudScaleRange{0.75f, 1.5f};

    // The defaults where the store is missing or holds nothing.
    static Settings load(const engine::PrefsStore* prefs);
    void save(engine::PrefsStore& prefs) const;
};

// The store keys, read by the app for the window's mode.
inline constexpr const char* fullscreenKey = "Fullscreen";
inline constexpr const char* vsyncKey = "VSync";

const char* touchControlsName(TouchControlsMode mode);

// The settings the player's rig plays with: the stored ones, or the defaults
// in a run pinned by playWithDefaultSettings.
Settings playSettings(engine::Engine& engine);
// Makes this run play with the default look settings whatever the store
// holds (the store itself is left as it is): a bot's or a replay's outcome
// must not depend on the player's sensitivity, inverted look or view.
void playWithDefaultSettings(engine::Engine& engine);

// Creates the run's settings asset ("GameSettings") with the stored volumes.
void addGameSettings(engine::Engine& engine);
// Saves the settings and passes them to whatever of them is in the scene:
// the volumes asset and the player's look and camera.
void applySettings(engine::Engine& engine, const Settings& settings);
// The look settings on the player rig of the scene, if there is one.
void applyLookSettings(engine::Engine& engine, const Settings& settings);
// The look settings on one rig's turn and look (either may be null).
void applyLookSettings(const Settings& settings, playerrotate* turn, camerarotate* look);

} // namespace content
