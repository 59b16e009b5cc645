/*
 * Builds a small world around the player's rig and lets a test drive it frame by frame.
 * Constructing a Field creates the world, then the ground, then the rig inside that world. Tests
 * set input through the world, advance time with run or the world's own stepping, and read the
 * results through accessors that reach into the rig's live objects. MessageProbe stands apart:
 * attached to an object, it tallies the messages it was told to listen for.
 */
#pragma once
// A headless field for the player's tests: solid ground at y = 0 and the
// game's own player rig standing on it, run at any frame rate.

#include "content/PlayerRig.h"
#include "content/Widgets.h"
#include "game/player/RPG.h"
#include "game/player/camerarotate.h"
#include "game/player/minigun.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace player_test {

inline engine::GameObject& solidBox(engine::Engine& engine, const std::string& name, const engine::Vec3& centre,
                                    const engine::Vec3& size) {
    auto& o = engine.createObject(name);
    o.transform().setPosition(centre);
    o.addComponent<engine::BoxCollider>().size = size;
    return o;
}

struct Field {
    // Declared before the rig, so it is constructed first and destroyed last; the rig's objects
    // live in this world.
    testing_support::TestWorld world;
    content::PlayerRig rig;

    explicit Field(int weapon = 1, engine::Vec3 start = {0, 0.02f, 0}, bool withHud = false, std::uint64_t seed = 1)
        : world(seed) {
        // Half the thickness of 1 lies above the centre at -0.5, which puts the surface at exactly
        // y = 0.
        solidBox(world.engine(), "Ground", {0, -0.5f, 0}, {200, 1, 200}).setTag("Ground");
        content::PlayerRigOptions options;
        options.position = start;
        options.weapon = weapon;
        if (withHud) options.hud = &content::canvasObject(world.engine(), "HUD");
        rig = content::buildPlayerRig(world.engine(), options);
    }

    engine::Engine& engine() { return world.engine(); }
    playercontroller& movement() { return *rig.movement; }
    engine::CharacterController& capsule() { return *rig.root->getComponent<engine::CharacterController>(); }
    engine::Vec3 position() { return rig.root->transform().position(); }
    engine::GameObject& gunObject() { return rig.gun->gameObject(); }
    engine::GameObject& launcherObject() { return rig.launcher->gameObject(); }
    int weaponsOut() { return int(gunObject().activeSelf()) + int(launcherObject().activeSelf()); }

    // Frames of `1 / fps` seconds until `seconds` have passed.
    void run(float seconds, float fps = 60) {
        // Adding a half rounds to the nearest frame, so a product that falls just under 69 still
        // gives 69 frames, not 68.
        const int frames = static_cast<int>(seconds * fps + 0.5f);
        for (int i = 0; i < frames; ++i) world.engine().frame(1.0f / fps);
    }
};

// Counts the named messages its object receives.
class MessageProbe : public engine::Component {
public:
    std::map<std::string, int> received;
    void listen(std::initializer_list<const char*> names) {
        // Each handler owns a copy of its name but holds a bare pointer to the probe, so the probe
        // must outlive its handlers.
        for (const char* name : names)
            onMessage(name, [this, n = std::string(name)](const engine::MessageArg&) { ++received[n]; });
    }
};

} // namespace player_test
