/*
 * Sets up one level icon from the progress store and starts its level when tapped. The object's
 * name is the key to everything: it is parsed into a 1-based number, which picks the entries in
 * the store's arrays and is what a tap writes to the preferences. The store must have loaded its
 * progress before the icon's first frame, since the state is read at start and not refreshed
 * afterwards. A bad name or missing entry is logged and leaves the icon in its template look.
 */
#include "game/progress/Levels.h"

#include "ads/AdsSequence.h"
#include "game/play/GlobalValue.h"
#include "game/progress/LevelManger.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace {

void show(const engine::Ref<engine::GameObject>& object, bool visible) {
    if (object) object->setActive(visible);
}

void complain(const engine::GameObject& icon, const std::string& what) {
    engine::Log::warning("Levels: icon '{}' {}", icon.name(), what);
}

} // namespace

void Levels::onStart() {
    engine().time().timeScale = 1;
    LevelManger* store = LevelManger::ins;
    if (!store) return;
    if (store->zigzag) InitializeLevel();
    if (store->icons) InitializeIcons();
}

// The whole name must be a decimal int: "12" gives 12, while "12a", an empty name or a number too
// large for int gives nullopt. "0" and "-3" do parse, so callers that index with the result check
// the range themselves.
std::optional<int> Levels::levelNumber() const {
    const std::string& name = gameObject().name();
    int n = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (error != std::errc{} || end != name.data() + name.size()) return std::nullopt;
    return n;
}

void Levels::InitializeLevel() {
    LevelManger* s = LevelManger::ins;
    if (!s) return;
    if (LevelNo) LevelNo->text = gameObject().name();
    const auto n = levelNumber();
    if (!n) {
        complain(gameObject(), "is not named after a level number; left locked");
        return;
    }
    const auto index = static_cast<std::size_t>(*n) - 1; // wraps for n < 1, which the check below refuses
    if (*n < 1 || !s->Stars || !s->Levels || index >= s->Stars->size() || index >= s->Levels->size()) {
        complain(gameObject(), "has no entry in the progress; left locked");
        return;
    }
    const int k = (*s->Stars)[index];
    Unlock = (*s->Levels)[index];
    if (Unlock) {
        show(LockIcon, false);
        if (btn) btn->interactable = true;
        if (LevelNo) LevelNo->gameObject().setActive(true);
    }
    // The marker takes the place of the stars: the icon of the store's current level shows no
    // stars, even if some are recorded for it.
    if (s->currentLevel == *n) {
        show(CurrentLevel, true);
    } else if (k > 0) {
        // k is above 0 here, so the cast keeps its value. With k = 5 and three marks, this warns
        // and lights all three.
        if (static_cast<std::size_t>(k) > Stars.size())
            complain(gameObject(),
                     "has " + std::to_string(k) + " stars but only " + std::to_string(Stars.size()) +
                         " star marks; showing those");
        const std::size_t shown = std::min(static_cast<std::size_t>(k), Stars.size());
        for (std::size_t i = 0; i < shown; ++i) show(Stars[i], true);
    }
}

void Levels::InitializeIcons() {
    LevelManger* s = LevelManger::ins;
    if (!s) return;
    const auto n = levelNumber();
    if (n && *n >= 1 && static_cast<std::size_t>(*n - 1) < s->icon.size()) {
        engine::Image* image = btn ? btn->gameObject().getComponent<engine::Image>() : nullptr;
        if (image) image->sprite = s->icon[static_cast<std::size_t>(*n - 1)];
    } else if (n) {
        complain(gameObject(), "has no picture among the " + std::to_string(s->icon.size()) + " level pictures");
    }
    // Runs even when no picture was set, so the lock and stars still appear. With both store flags
    // on, onStart gets here a second time, which sets the same state again.
    InitializeLevel();
}

void Levels::Play() {
    const auto n = levelNumber();
    if (!n) {
        complain(gameObject(), "is not named after a level number; not started");
        return;
    }
    if (engine::PrefsStore* prefs = engine().prefs()) {
        prefs->setInt(GlobalValue::LevelNo, *n); // the level the level controller plays
        prefs->setInt("Complete", *n);
    }
    engine().scenes().load("Loading");
    // The network's plug-in is started by the ad sequencer; without one there
    // is nothing to show through.
    if (AdsSequence::instance) AdsSequence::instance->ShowChartboostInterstitial("Home Screen");
}
