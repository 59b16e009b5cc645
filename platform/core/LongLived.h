#pragma once
// Components that live for the whole run once created (the menus, the
// progress store, the ad sequencer) are reached through a static instance
// field. The first copy claims it and is kept across scene loads; a second
// copy, arriving with a reloaded scene, removes its own object at the end of
// the frame and must touch nothing shared.

#include "platform/core/Component.h"
#include "platform/core/Engine.h"

namespace engine {

// Whether `self` is the copy that stays (and now is `instance`).
template <class T>
bool claimLongLivedInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        self.engine().destroy(self.gameObject());
        return false;
    }
    instance = &self;
    self.engine().keepAcrossLoads(self.gameObject());
    return true;
}

} // namespace engine
