#pragma once
// What a level's pieces (targets, enemies, weapons, menus) ask of the level
// controller. They depend on this and not on GameManager, which drives the
// weapons and the menus: so dependencies run one way, from the controller
// down to what it drives.

namespace engine {
class GameObject;
}

class LevelController {
public:
    // The level being played, or null outside a gameplay scene. Set and
    // cleared by the controller together with GameManager::ins.
    static inline LevelController* current = nullptr;

    // The end state: static so the menus and the next scene can read it.
    static inline bool levelUpInProgress = false;
    static inline bool levelFailInProgress = false;

    // Whether this level has ended, in success or failure: from the request
    // on, through the end delay and under the end panel.
    static bool levelEnded() { return levelUpInProgress || levelFailInProgress; }

    // A bomb hit the base for `val`.
    virtual void TakeDamage(int val) = 0;
    // A target was destroyed.
    virtual void OnEnemyDead() = 0;
    // The rocket launcher is empty: offer the rockets shop.
    virtual void ShowBuyRockets() = 0;
    // The player the enemies head for, or null.
    virtual engine::GameObject* playerObject() const = 0;

protected:
    ~LevelController() = default;
};
