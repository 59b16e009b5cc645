/*
 * Builds the settings panel as a column of rows, each tied to one field of Settings. A slider or
 * button handler loads the stored settings, changes its own field and applies the whole set, so
 * the store, not the widgets, holds the current state. Each row also leaves a refresh function
 * with a component on the panel, which runs them all when the panel is enabled. That component has
 * to be added before the first row, as the rows look it up on the panel.
 */
#include "content/SettingsScreen.h"

#include "content/Settings.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/play/UIManager.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace content {
namespace {

using engine::TextAnchor;

// Each time the screen opens its rows show the stored settings again: F11
// or another screen may have changed them while it was closed.
class ShowStoredSettings : public engine::Component {
public:
    // One refresh function per row, added while the screen is built and run in that order.
    std::vector<std::function<void(const Settings&)>> rows;
    void onEnable() override {
        // Read once per opening, so all rows show the same state.
        const Settings now = Settings::load(engine().prefs());
        for (auto& row : rows) row(now);
    }
};

// Rows run down from 110 in steps of 50: 110, 160, 210 and so on.
constexpr float rowHeight = 50;
constexpr float firstRow = 110;

// The setting's name on the left of its row.
void caption(engine::GameObject& box, const std::string& name, const std::string& text, float y) {
    label(box, name + "Label", text, 24, Place{{0.5f, 0}, {-200, y}, {300, 40}}, TextAnchor::MiddleLeft);
}

// A slider for one number of the settings, with the value beside it.
void numberRow(engine::GameObject& box, const std::string& name, const std::string& text, float y,
               Settings::Range range, float Settings::*field, std::function<std::string(float)> shown,
               std::function<void(float)> changed = nullptr) {
    engine::Engine& engine = box.engine();
    caption(box, name, text, y);
    auto& value =
        label(box, name + "Value", "", 22, Place{{0.5f, 0}, {300, y}, {90, 40}}, TextAnchor::MiddleRight, palette::dim);
    auto& widget = slider(box, name, Place{{0.5f, 0}, {120, y}, {220, 14}});
    widget.setRange(range.min, range.max);
    const Settings now = Settings::load(engine.prefs());
    // Set without notifying, as filling in the stored value is not a change by the player and must
    // not trigger a save.
    widget.setValueWithoutNotify(now.*field);
    value.text = shown(now.*field);
    // The box's parent is the panel that carries ShowStoredSettings. The result is used unchecked,
    // so the component must already be there.
    box.transform().parent()->gameObject().getComponent<ShowStoredSettings>()->rows.push_back(
        [field, shown, w = engine::Ref<engine::Slider>(widget),
         v = engine::Ref<engine::Text>(value)](const Settings& s) {
            // Notifying here would run the change handler and save the settings again at every
            // opening.
            if (w) w->setValueWithoutNotify(s.*field);
            if (v) v->text = shown(s.*field);
        });
    widget.onValueChanged().addPersistentListener(
        [&engine, field, shown, changed, value = engine::Ref<engine::Text>(value)](float v) {
            // Loaded afresh instead of captured, so a change made elsewhere since the row was
            // built is not overwritten with an old value.
            Settings s = Settings::load(engine.prefs());
            s.*field = v;
            applySettings(engine, s);
            if (value) value->text = shown(v);
            // Runs last, after applySettings has passed the new value to the store and the volume
            // asset.
            if (changed) changed(v);
        });
}

// A button that shows a setting's state and steps it on each click.
void choiceRow(engine::GameObject& box, const std::string& name, const std::string& text, float y,
               std::function<std::string(const Settings&)> shown, std::function<void(Settings&)> step) {
    engine::Engine& engine = box.engine();
    caption(box, name, text, y);
    // Created without a handler because the click handler needs the caption text, which exists
    // only once the button does.
    auto& widget = button(box, name, shown(Settings::load(engine.prefs())), Place{{0.5f, 0}, {170, y}, {260, 40}},
                          nullptr, palette::track);
    // Relies on the button having a child named "Caption" with a Text; the lookup is not checked.
    auto* captionText = widget.gameObject().transform().find("Caption")->gameObject().getComponent<engine::Text>();
    box.transform().parent()->gameObject().getComponent<ShowStoredSettings>()->rows.push_back(
        [shown, text = engine::Ref<engine::Text>(*captionText)](const Settings& s) {
            if (text) text->text = shown(s);
        });
    // The step function alters a loaded copy, which takes effect through applySettings. The
    // caption is then drawn from that same copy, so it shows the new state at once.
    widget.onClick().addPersistentListener([&engine, shown, step, text = engine::Ref<engine::Text>(*captionText)] {
        playClick(engine);
        Settings s = Settings::load(engine.prefs());
        step(s);
        applySettings(engine, s);
        if (text) text->text = shown(s);
    });
}

// Rounds to the nearest whole percent, where a plain cast would cut off the fraction: 0.456 shows
// as "46%".
std::string percent(float v) { return std::to_string(static_cast<int>(std::lround(v * 100))) + "%"; }
std::string degrees(float v) { return std::to_string(static_cast<int>(std::lround(v))) + " deg"; }
std::string times(float v) {
    // Rounds to tenths as a whole number first, so a carry reaches the digit before the point:
    // 1.96 becomes 20 tenths and shows as "2.0x". Both sensitivity and HUD scale are positive, so
    // the remainder needs no sign handling.
    const long tenths = std::lround(v * 10);
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "x";
}
std::string onOff(bool on) { return on ? "ON" : "OFF"; }

} // namespace

engine::GameObject& buildSettingsScreen(engine::GameObject& root, UIManager& menus, engine::GameObject& controls) {
    auto& box = modal(root, "pnlSettings", "SETTINGS", {820, 700});
    engine::GameObject& panelObject = box.transform().parent()->gameObject();
    // Added before any row is built, since numberRow and choiceRow register their refresh
    // functions with it.
    panelObject.addComponent<ShowStoredSettings>();
    float y = firstRow;
    // Returns the current position and then moves y on by a row, so it must be called exactly once
    // per row; a new row in between pushes the later ones down.
    auto next = [&y] { return std::exchange(y, y + rowHeight); };

    numberRow(box, "sensitivitySlider", "Look sensitivity", next(), Settings::sensitivityRange,
              &Settings::lookSensitivity, times);
    choiceRow(
        box, "btnInvertY", "Invert Y", next(), [](const Settings& s) { return onOff(s.invertY); },
        [](Settings& s) { s.invertY = !s.invertY; });
    numberRow(box, "fovSlider", "Field of view", next(), Settings::fieldOfViewRange, &Settings::fieldOfView, degrees);
    // The volume sliders are the menus' own: the music follows them at once.
    numberRow(box, "musicSlider", "Music", next(), Settings::volumeRange, &Settings::musicVolume, percent,
              [&menus](float) { menus.ChangeMusisVolume(); });
    // The slider exists only after numberRow has built it, so it is handed to the menus here,
    // found by the name given above. The two names must stay the same.
    menus.musicSlider = box.transform().find("musicSlider")->gameObject().getComponent<engine::Slider>();
    numberRow(box, "soundSlider", "Effects", next(), Settings::volumeRange, &Settings::effectsVolume, percent,
              [&menus](float) { menus.ChangeSoundVolume(); });
    // Same hand-over for the effects slider, whose changes call ChangeSoundVolume on the menus.
    menus.soundSlider = box.transform().find("soundSlider")->gameObject().getComponent<engine::Slider>();
    numberRow(box, "hudScaleSlider", "HUD scale", next(), Settings::hudScaleRange, &Settings::hudScale, times);
    choiceRow(
        box, "btnFullscreen", "Fullscreen (F11)", next(),
        [](const Settings& s) { return s.fullscreen ? std::string("FULLSCREEN") : std::string("WINDOWED"); },
        [](Settings& s) { s.fullscreen = !s.fullscreen; });
    choiceRow(
        box, "btnVsync", "Vertical sync", next(), [](const Settings& s) { return onOff(s.vsync); },
        [](Settings& s) { s.vsync = !s.vsync; });
    choiceRow(
        box, "btnTouchControls", "Touch controls", next(),
        [](const Settings& s) { return std::string(touchControlsName(s.touchControls)); },
        [](Settings& s) {
            // Steps Automatic, Always, Never and back to Automatic: from 2, (2 + 1) % 3 is 0. The
            // 3 is the number of modes and has to grow with the enum.
            s.touchControls = static_cast<TouchControlsMode>((static_cast<int>(s.touchControls) + 1) % 3);
        });

    const auto* prefs = root.engine().prefs();
    // Shows the folder of the store's own file, or "(none)" when the run has no store.
    const std::string dataDir = prefs ? prefs->file().parent_path().string() : std::string("(none)");
    label(box, "txtDataDir", "Saves and settings: " + dataDir, 18, Place{{0.5f, 1}, {0, -104}, {780, 30}},
          TextAnchor::MiddleCenter, palette::dim);

    // Opens the controls screen without closing this panel. The Ref guards against a controls
    // screen that has been destroyed since.
    button(box, "btnOpenControls", "CONTROLS", Place{{0.5f, 1}, {-130, -46}, {220, 52}},
           [target = engine::Ref<engine::GameObject>(controls)] {
               if (!target) return;
               playClick(target->engine());
               target->setActive(true);
           });
    // Has nothing to save, as each change was applied when it was made. Hiding the panel also
    // means the next opening enables it again and refreshes the rows.
    button(box, "btnCloseSettings", "BACK", Place{{0.5f, 1}, {130, -46}, {220, 52}},
           [target = engine::Ref<engine::GameObject>(panelObject)] {
               if (!target) return;
               playClick(target->engine());
               target->setActive(false);
           });
    return panelObject;
}

} // namespace content
