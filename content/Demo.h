#pragma once
// The demo's scripted player: a long-lived object that presses whatever
// button the screen in front of it calls for, and works the virtual sticks,
// the way a player's fingers would; so it plays on from any scene.

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {
class Engine;
class GameObject;
}

namespace content {

void addDemoPlayer(engine::Engine& engine);

// The demo's trigger finger: each frame it turns the view towards the
// nearest living target with "Mouse X" and "Mouse Y" (leading a moving one
// by its flight time), holds "Aim" with the minigun so the barrels spin,
// and holds "Fire1" once the view is on target, as a player would.
// Outside a running level it lets go of everything.
class Gunner {
public:
    void update(engine::Engine& engine);
    void release(engine::Engine& engine);
    engine::GameObject* target() const { return target_.get(); }

private:
    bool pickTarget(engine::Engine& engine, const engine::Vec3& from);

    engine::Ref<engine::GameObject> target_;
    engine::Vec3 lastSeen_{0};
    bool seen_ = false;
    float holdFireUntil_ = 0; // a rocket is on its way to this target
    bool holding_ = false;
};

} // namespace content
