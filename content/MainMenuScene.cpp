// "MainMenu": the base at dusk behind the menus' main-menu screen.

#include "content/Advertising.h"
#include "content/Scenery.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"

namespace content {

// Sets up the scene behind the main menu: a camera placed once to look down on a small base with
// buildings, an aircraft, a tank and barrels. The backdrop is scenery only; the menu itself comes
// from the "UIManager" template, which buildMainMenu instantiates last, after the backdrop, the
// sounds and the advertising.
void addBackdrop(engine::Engine& engine) {
    auto& cameraObject = engine.createObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition(engine::Vec3{14, 9, -22});
    cameraObject.transform().lookAt(engine::Vec3{0, 2, 0});
    cameraObject.addComponent<engine::Camera>().backgroundColor = engine::Color{0.36f, 0.46f, 0.62f, 1};
    addSun(engine, {25, -50, 0});
    ground(engine, 160, engine::Color{0.30f, 0.42f, 0.25f, 1});
    const engine::Color concrete{0.62f, 0.60f, 0.56f, 1};
    building(nullptr, engine, "Hangar", {-6, 0, 4}, {8, 4, 6}, concrete);
    building(nullptr, engine, "Tower", {4, 0, 6}, {2.5f, 9, 2.5f}, concrete);
    building(nullptr, engine, "Depot", {8, 0, -2}, {5, 3, 4}, engine::Color{0.52f, 0.45f, 0.36f, 1});
    aircraft(nullptr, engine, "Raider", {-2, 12, -4}, 120, engine::Color{0.35f, 0.38f, 0.42f, 1});
    tank(nullptr, engine, "Tank", {2, 0, -6}, -30, engine::Color{0.36f, 0.40f, 0.24f, 1});
    // A row along x with 1.1 between neighbours: the barrels stand at x -1.0, 0.1, 1.2 and 2.3,
    // all at z -1.
    for (int i = 0; i < 4; ++i) barrel(nullptr, engine, "Barrel", {-1.0f + i * 1.1f, 0, -1});
}

void buildMainMenu(engine::Engine& engine) {
    addBackdrop(engine);
    addSceneSounds(engine, 0);
    addAdvertising(engine);
    engine.instantiate("UIManager", engine::Vec3{0}, engine::identityRotation());
}

} // namespace content
