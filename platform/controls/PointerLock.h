#pragma once
// Mouse look on the desktop: while this component is enabled (put it on the
// gameplay controls, which are hidden in menus and pauses), a left click on
// the game view (or on the touch look area) locks the pointer: the cursor hides and mouse movement turns
// the view. The lock is taken when the button is released, so the click
// that takes it does not also shoot. `unlockKey` (Escape) frees the cursor
// again; `unlockKeyFree`, when set, can keep the lock for a press the game
// took for itself. Disabling the component frees the cursor for the menus,
// and enabling it again (a resumed pause) takes the lock back if the player
// had it, so the view turns at once, without a click.

#include "platform/core/Component.h"
#include "platform/input/InputState.h"

#include <functional>

namespace engine {

class PointerLock : public Component {
public:
    Key unlockKey = Key::Escape;
    bool lockOnEnable = false; // lock at once, without waiting for a click
    // Asked when the unlock key goes down; false keeps the lock.
    std::function<bool()> unlockKeyFree;

    bool locked() const;
    // The player's choice: kept over a disable for the next enable.
    void setLocked(bool locked);

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;

private:
    void apply(bool locked);
    // Mouse look was the player's when last asked: a lock the window or the
    // browser took away (focus gone to another window) still counts.
    bool wanted_ = false;
};

} // namespace engine
