/*
 * Moves the player's settings between the key-value store, the run's volume asset and the look
 * components of the player's rig. Loading checks what it reads, so callers get usable values even
 * from a missing store. Applying a change saves it first, then updates the volumes, then reads the
 * look settings back through the function that honours the default-settings pin. That pin is a
 * named resource of the engine: while it is present, the rig plays with the defaults, though
 * changes are still stored.
 */
#include "content/Settings.h"

#include "game/player/camerarotate.h"
#include "game/player/playerrotate.h"
#include "platform/core/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// The key strings are the stored format: after a rename, values saved under the old key are no
// longer found and the default is used.
constexpr const char* sensitivityKey = "LookSensitivity";
constexpr const char* invertYKey = "InvertY";
constexpr const char* fieldOfViewKey = "FieldOfView";
// The volumes keep the names of the run's settings asset.
constexpr const char* musicVolumeKey = "MusicVolume";
constexpr const char* effectsVolumeKey = "SFXVolume";
constexpr const char* hudScaleKey = "HudScale";
constexpr const char* touchControlsKey = "TouchControls";

// The finite check comes first because clamp would hand a NaN straight back. Infinities also take
// the fallback, not the nearest limit. For the field of view, 140 becomes 100 and NaN becomes 65.
float inRange(float value, Settings::Range range, float fallback) {
    if (!std::isfinite(value)) return fallback;
    return std::clamp(value, range.min, range.max);
}

// Present (by name) in a run that plays with the default settings.
struct DefaultSettingsPin {};
constexpr const char* defaultSettingsPinName = "DefaultSettingsPin";

} // namespace

Settings playSettings(engine::Engine& engine) {
    // Only the pin's presence counts; it carries no data.
    if (engine.resources().get<DefaultSettingsPin>(defaultSettingsPinName)) return Settings{};
    return Settings::load(engine.prefs());
}

void playWithDefaultSettings(engine::Engine& engine) {
    // getOrAdd makes a repeated call harmless. Nothing in these functions takes the pin away
    // again.
    engine.resources().getOrAdd<DefaultSettingsPin>(defaultSettingsPinName);
}

const char* touchControlsName(TouchControlsMode mode) {
    switch (mode) {
    case TouchControlsMode::Always: return "ALWAYS";
    case TouchControlsMode::Never: return "NEVER";
    // Leaves the switch for the return below, which also answers for a value outside the enum.
    case TouchControlsMode::Automatic: break;
    }
    return "AUTOMATIC";
}

Settings Settings::load(const engine::PrefsStore* prefs) {
    Settings s;
    if (!prefs) return s;
    // Untouched defaults, used both for absent keys and as the fallback for values that are not
    // finite.
    const Settings d;
    s.lookSensitivity =
        inRange(prefs->getFloat(sensitivityKey, d.lookSensitivity), sensitivityRange, d.lookSensitivity);
    // Flags are stored as integers; anything but 0 reads as true.
    s.invertY = prefs->getInt(invertYKey, d.invertY) != 0;
    s.fieldOfView = inRange(prefs->getFloat(fieldOfViewKey, d.fieldOfView), fieldOfViewRange, d.fieldOfView);
    s.musicVolume = inRange(prefs->getFloat(musicVolumeKey, d.musicVolume), volumeRange, d.musicVolume);
    s.effectsVolume = inRange(prefs->getFloat(effectsVolumeKey, d.effectsVolume), volumeRange, d.effectsVolume);
    s.fullscreen = prefs->getInt(fullscreenKey, d.fullscreen) != 0;
    s.vsync = prefs->getInt(vsyncKey, d.vsync) != 0;
    s.hudScale = inRange(prefs->getFloat(hudScaleKey, d.hudScale), hudScaleRange, d.hudScale);
    // Checked as an integer before the cast. An unknown mode falls back to the default instead of
    // the nearest one, so a stored 7 gives Automatic. The test relies on Never staying the last
    // enumerator.
    const int touch = prefs->getInt(touchControlsKey, static_cast<int>(d.touchControls));
    s.touchControls = touch >= 0 && touch <= static_cast<int>(TouchControlsMode::Never)
        ? static_cast<TouchControlsMode>(touch)
        : d.touchControls;
    return s;
}

void Settings::save(engine::PrefsStore& prefs) const {
    // Each set commits on its own; only what changed is written.
    const Settings stored = load(&prefs);
    auto setFloat = [&prefs](const char* key, float now, float before) {
        // The has() test also writes a missing key when the value equals its default, which the
        // comparison alone would skip.
        if (now != before || !prefs.has(key)) prefs.setFloat(key, now);
    };
    auto setInt = [&prefs](const char* key, int now, int before) {
        if (now != before || !prefs.has(key)) prefs.setInt(key, now);
    };
    setFloat(sensitivityKey, lookSensitivity, stored.lookSensitivity);
    setInt(invertYKey, invertY, stored.invertY);
    setFloat(fieldOfViewKey, fieldOfView, stored.fieldOfView);
    setFloat(musicVolumeKey, musicVolume, stored.musicVolume);
    setFloat(effectsVolumeKey, effectsVolume, stored.effectsVolume);
    setInt(fullscreenKey, fullscreen, stored.fullscreen);
    setInt(vsyncKey, vsync, stored.vsync);
    setFloat(hudScaleKey, hudScale, stored.hudScale);
    setInt(touchControlsKey, static_cast<int>(touchControls), static_cast<int>(stored.touchControls));
}

void addGameSettings(engine::Engine& engine) {
    // Stored under the name that GameSettings::find looks for, so applySettings can update the
    // same asset later.
    auto asset = engine.resources().emplace<engine::GameSettings>(engine::GameSettings::resourceName);
    const Settings stored = Settings::load(engine.prefs());
    asset->MusicVolume = stored.musicVolume;
    asset->SFXVolume = stored.effectsVolume;
}

void applyLookSettings(const Settings& settings, playerrotate* turn, camerarotate* look) {
    // Turn and look get the same scale, which keeps horizontal and vertical speed in proportion.
    if (turn) turn->sensitivityScale = settings.lookSensitivity;
    if (!look) return;
    look->sensitivityScale = settings.lookSensitivity;
    look->invertY = settings.invertY;
    // The look turns the eye itself: the player's view camera.
    if (auto* eye = look->gameObject().getComponent<engine::Camera>()) eye->fieldOfView = settings.fieldOfView;
}

void applyLookSettings(engine::Engine& engine, const Settings& settings) {
    // The two components are found separately, each passed with null for the other, so they
    // needn't sit on the same object.
    for (auto* turn : engine.findObjectsOfType<playerrotate>()) applyLookSettings(settings, turn, nullptr);
    for (auto* look : engine.findObjectsOfType<camerarotate>()) applyLookSettings(settings, nullptr, look);
}

void applySettings(engine::Engine& engine, const Settings& settings) {
    // Must come before the look settings are applied below, because those are read back from the
    // store.
    if (auto* prefs = engine.prefs()) settings.save(*prefs);
    if (auto asset = engine::GameSettings::find(engine)) {
        asset->MusicVolume = settings.musicVolume;
        asset->SFXVolume = settings.effectsVolume;
    }
    // Goes through playSettings, not the argument, so that a pinned run keeps its default look
    // while the new values are still saved.
    applyLookSettings(engine, playSettings(engine));
}

} // namespace content
