#pragma once
// Mouse look on the desktop: while this component is enabled (put it on the
// gameplay controls, which are hidden in menus and pauses), a left click on
// the game view (or on the touch look area) locks the pointer: the cursor hides and mouse movement turns
// the view. The lock is taken when the button is released, so the click
// that takes it does not also shoot. `unlockKey` (Escape) or disabling the
// component frees the cursor again, for the menus; `unlockKeyFree`, when
// set, can keep the lock for a press the game took for itself.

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
    void setLocked(bool locked);

    void onEnable() override;
    void onUpdate() override;
    void onDisable() override;
};

} // namespace engine
