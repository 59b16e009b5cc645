// "LevelSelection": one icon per level, built by the progress store from the
// save file: locked, current, or with the stars earned.

#include "content/LevelTable.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/progress/LevelManger.h"
#include "game/progress/Levels.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace content {
namespace {

constexpr engine::Vec2 iconSize{150, 150};

void buildIcon(engine::GameObject& icon) {
    icon.addComponent<engine::RectTransform>().sizeDelta = iconSize;
    icon.addComponent<engine::Image>().color = palette::button;
    auto& press = icon.addComponent<engine::Button>();
    press.interactable = false;
    auto& level = icon.addComponent<Levels>();
    press.onClick().addPersistentListener([icon = engine::Ref<Levels>(level)] {
        if (!icon) return;
        playClick(icon->engine());
        icon->Play();
    });
    level.btn = press;

    auto& number = label(icon, "LevelNo", "", 56, Place{{0.5f, 0.4f}, {0, 0}, {140, 70}});
    number.bold = true;
    number.gameObject().setActive(false);
    level.LevelNo = number;
    for (int i = 0; i < 3; ++i) {
        auto& star =
            label(icon, "Star" + std::to_string(i + 1), "\u2605", 34,
                  Place{{0.5f, 1}, {(i - 1) * 38.0f, -26}, {36, 36}}, engine::TextAnchor::MiddleCenter, palette::gold);
        star.gameObject().setActive(false);
        level.Stars.push_back(star.gameObject());
    }
    auto& current = label(icon, "CurrentLevel", "PLAY", 24, Place{{0.5f, 1}, {0, -26}, {140, 30}},
                          engine::TextAnchor::MiddleCenter, palette::gold);
    current.bold = true;
    current.gameObject().setActive(false);
    level.CurrentLevel = current.gameObject();
    auto& lock = panel(icon, "LockIcon", engine::Color{0.05f, 0.06f, 0.08f, 0.72f});
    lock.raycastTarget = false;
    label(lock.gameObject(), "Locked", "LOCKED", 22, fill, engine::TextAnchor::MiddleCenter, palette::dim);
    level.LockIcon = lock.gameObject();
}

} // namespace

void buildLevelSelection(engine::Engine& engine) {
    addBackdrop(engine);
    addSceneSounds(engine, 0);
    auto& canvas = canvasObject(engine, "LevelSelectionCanvas");
    panel(canvas, "Shade", engine::Color{0.04f, 0.06f, 0.09f, 0.55f}).raycastTarget = false;
    label(canvas, "Title", "SELECT LEVEL", 52, Place{{0.5f, 0}, {0, 60}, {800, 70}}, engine::TextAnchor::MiddleCenter,
          palette::gold)
        .bold = true;

    constexpr int columns = 5;
    const engine::Vec2 spacing{24, 24};
    const int rows = (levelCount() + columns - 1) / columns;
    const engine::Vec2 gridSize{columns * iconSize.x + (columns - 1) * spacing.x,
                                rows * iconSize.y + (rows - 1) * spacing.y};
    auto& grid = group(canvas, "Icons", Place{{0.5f, 0.5f}, {0, 20}, gridSize});
    auto& layout = grid.addComponent<engine::GridLayout>();
    layout.cellSize = iconSize;
    layout.spacing = spacing;
    layout.columns = columns;

    auto& storeObject = engine.createObject("LevelManger");
    storeObject.setActive(false);
    auto& store = storeObject.addComponent<LevelManger>();
    store.TotalLevels = levelCount();
    store.levelsParent = grid;
    store.IconPrefab = std::make_shared<engine::Template>(engine::Template{buildIcon});
    store.icons = false;
    store.zigzag = true;
    storeObject.setActive(true);

    button(canvas, "btnBack", "BACK", Place{{0, 1}, {130, -56}, {200, 60}}, [&engine] {
        playClick(engine);
        if (LevelManger::ins) LevelManger::ins->MainMenu();
    });
    // Stars and unlocks cannot be had back: the reset asks first.
    auto& confirm = modal(canvas, "pnlResetConfirm", "RESET PROGRESS?", {620, 340});
    engine::GameObject& confirmPanel = confirm.transform().parent()->gameObject();
    label(confirm, "Question", "Every star is cleared and every level but the first is locked again.", 26,
          Place{{0.5f, 0.5f}, {0, -20}, {540, 90}});
    // CANCEL first: the button the keys start on is the safe one.
    button(
        confirm, "btnResetCancel", "CANCEL", Place{{0.5f, 1}, {135, -60}, {240, 64}},
        [&engine, panel = engine::Ref<engine::GameObject>(confirmPanel)] {
            playClick(engine);
            if (panel) panel->setActive(false);
        },
        palette::accept);
    button(
        confirm, "btnResetConfirm", "RESET", Place{{0.5f, 1}, {-135, -60}, {240, 64}},
        [&engine] {
            playClick(engine);
            if (LevelManger::ins) LevelManger::ins->Reset();
        },
        palette::warn);
    button(
        canvas, "btnReset", "RESET PROGRESS", Place{{1, 1}, {-170, -56}, {280, 60}},
        [&engine, panel = engine::Ref<engine::GameObject>(confirmPanel)] {
            playClick(engine);
            if (panel) panel->setActive(true);
        },
        palette::warn);
    confirmPanel.transform().setAsLastSibling(); // over the icons and the other buttons
}

} // namespace content
