#pragma once
// A small level-selection scene for the progress tests: a canvas with a grid
// parent, the progress store on its own object, and a level icon template in
// the locked look (lock shown, button not interactable, number, marker and
// three stars hidden). Also a "MainMenu", a "Loading" and a "MainScene" to go to.

#include "game/progress/LevelManger.h"
#include "game/progress/Levels.h"
#include "game/progress/SaveFile.h"

#include "platform/core/Engine.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace progresstest {

struct SelectionSetup {
    int totalLevels = 20;
    bool zigzag = true;
    bool icons = false;
    int starMarks = 3;
    int pictures = 0; // level pictures for the picture layout
};

inline std::shared_ptr<engine::Template> iconTemplate(int starMarks) {
    auto t = std::make_shared<engine::Template>();
    t->build = [starMarks](engine::GameObject& root) {
        engine::Engine& e = root.engine();
        root.addComponent<engine::Image>();
        auto& button = root.addComponent<engine::Button>();
        button.interactable = false;
        auto& icon = root.addComponent<Levels>();
        icon.btn = button;
        auto& number = e.createObject("LevelNo", &root.transform());
        icon.LevelNo = number.addComponent<engine::Text>();
        number.setActive(false);
        for (int i = 0; i < starMarks; ++i) {
            auto& star = e.createObject("Star" + std::to_string(i), &root.transform());
            star.setActive(false);
            icon.Stars.emplace_back(star);
        }
        auto& marker = e.createObject("CurrentLevel", &root.transform());
        marker.setActive(false);
        icon.CurrentLevel = marker;
        icon.LockIcon = e.createObject("LockIcon", &root.transform());
        button.onClick().addPersistentListener([&icon] { icon.Play(); });
    };
    return t;
}

// Registers the scenes on the world's engine; the store's fields come from `setup`.
inline void registerScenes(engine::Engine& engine, const SelectionSetup& setup) {
    auto& scenes = engine.scenes();
    scenes.registerScene("MainMenu", [](engine::Engine& e) { e.createObject("Menu"); });
    scenes.registerScene("LevelSelection", [setup](engine::Engine& e) {
        auto& canvas = e.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        auto& grid = e.createObject("Grid", &canvas.transform());
        auto& holder = e.createObject("LevelManager");
        holder.setActive(false); // fields are set before the store wakes up
        auto& store = holder.addComponent<LevelManger>();
        store.TotalLevels = setup.totalLevels;
        store.levelsParent = grid;
        store.IconPrefab = iconTemplate(setup.starMarks);
        store.zigzag = setup.zigzag;
        store.icons = setup.icons;
        for (int i = 0; i < setup.pictures; ++i)
            store.icon.push_back(engine::Sprite::make("level" + std::to_string(i + 1)));
        holder.setActive(true);
    });
    scenes.registerScene("Loading", [](engine::Engine& e) { e.createObject("LoadingScreen"); });
    scenes.registerScene("MainScene", [](engine::Engine& e) { e.createObject("Level"); });
}

// What a player sees on one icon.
struct IconLook {
    bool unlocked = false; // lock hidden, button interactable, number shown
    bool marker = false;
    int stars = 0;
    friend bool operator==(const IconLook&, const IconLook&) = default;
    friend std::ostream& operator<<(std::ostream& out, const IconLook& look) {
        return out << (look.unlocked ? "unlocked" : "locked") << (look.marker ? " current" : "") << " stars "
                   << look.stars;
    }
};

inline const IconLook locked{};
inline IconLook opened(int stars = 0) { return {true, false, stars}; }
inline IconLook current() { return {true, true, 0}; }

inline Levels* iconOf(engine::Engine& engine, const std::string& name) {
    engine::GameObject* grid = engine.find("Grid");
    if (!grid) return nullptr;
    engine::Transform* found = grid->transform().find(name);
    return found ? found->gameObject().getComponent<Levels>() : nullptr;
}

inline std::optional<IconLook> lookOf(engine::Engine& engine, const std::string& name) {
    Levels* icon = iconOf(engine, name);
    if (!icon) return std::nullopt;
    IconLook look;
    const bool lockHidden = !icon->LockIcon->activeSelf();
    const bool numberShown = icon->LevelNo->gameObject().activeSelf();
    look.unlocked = lockHidden && icon->btn->interactable && numberShown;
    look.marker = icon->CurrentLevel->activeSelf();
    for (const auto& star : icon->Stars) look.stars += star->activeSelf();
    return look;
}

// The looks of icons "1" .. "count", in order.
inline std::vector<IconLook> looks(engine::Engine& engine, int count) {
    std::vector<IconLook> all;
    for (int i = 1; i <= count; ++i)
        all.push_back(lookOf(engine, std::to_string(i)).value_or(IconLook{false, true, -1}));
    return all;
}

inline std::filesystem::path levelFile(testing_support::TestWorld& world) { return world.dataDir() / "LevelData.dat"; }

// A progress record as the game writes it.
inline LevelData progress(std::vector<int32_t> stars, std::vector<bool> unlocked, bool firstTime = false) {
    return LevelData(std::make_shared<LevelData::StarArray>(std::move(stars)), 0,
                     std::make_shared<LevelData::FlagArray>(std::move(unlocked)), firstTime);
}

// The arrays of a record, an absent one read as empty.
inline std::vector<int32_t> starsOf(const LevelData& d) {
    return d.getStars() ? *d.getStars() : std::vector<int32_t>{};
}
inline std::vector<bool> flagsOf(const LevelData& d) { return d.getLevels() ? *d.getLevels() : std::vector<bool>{}; }

} // namespace progresstest
