#pragma once
// One level icon of the level-selection grid: its lock, its level number, the
// marker of the highest unlocked level and its stars, read from the progress
// store (LevelManger::ins) before the icon's first frame. The icon's name is
// its level number. The template comes in the locked look; this only ever
// switches an icon to the unlocked look. Tapping it starts the level.
//
// Not the level-table row of the level controller, which shares the name.

#include "platform/core/Component.h"

#include <optional>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine

class Levels : public engine::Component {
public:
    bool Unlock = false;
    engine::Ref<engine::Button> btn;
    engine::Ref<engine::Text> LevelNo;
    std::vector<engine::Ref<engine::GameObject>> Stars;
    engine::Ref<engine::GameObject> CurrentLevel;
    engine::Ref<engine::GameObject> LockIcon;

    void onStart() override;

    // The button's action: stores the level as the one to play and opens "Loading".
    void Play();
    void InitializeLevel();
    void InitializeIcons();

private:
    // The level number this icon stands for, from its object's name.
    std::optional<int> levelNumber() const;
};
