// "MainScene": the base, the player on its wall, and one group of targets
// per level; the level controller switches on the row being played.

#include "content/LevelTable.h"
#include "content/CueLayer.h"
#include "content/Effects.h"
#include "content/HudScale.h"
#include "content/WeaponIcons.h"
#include "content/LevelTargets.h"
#include "content/PlayerRig.h"
#include "content/Scenery.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/enemies/EnemySpawn.h"
#include "game/play/Checkpoint.h"
#include "game/play/CueBoard.h"
#include "game/play/CueHud.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/play/SlowMotion.h"
#include "game/play/UIManager.h"
#include "game/player/RPG.h"
#include "game/player/minigun.h"
#include "game/player/weaponselector.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/controls/PointerLock.h"
#include "platform/ui/RadarMap.h"
#include "platform/controls/TouchControlsBuilder.h"
#include "platform/controls/TouchControlsFit.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// Assembles the playable scene in one pass. buildMainScene lays out the ground and base, builds
// the HUD and the player rig, then wires their parts into one GameManager and gives it a row per
// level design. The targets of every level are built up front, each group under its own inactive
// object, so switching on a row's object brings that level in. Spawn points refer to their targets
// by template name, which ties them to the templates registered earlier. The player and the
// GameManager start inactive, because activation has to wait for the wiring.
const Color enemyGrey{0.34f, 0.37f, 0.41f, 1};
const Color enemyOlive{0.36f, 0.40f, 0.24f, 1};

void buildBase(engine::Engine& engine) {
    const Color concrete{0.62f, 0.60f, 0.56f, 1};
    auto& base = engine.createObject("Base");
    building(&base.transform(), engine, "Wall", {0, 0, -14}, {30, 4, 1.5f}, concrete);
    building(&base.transform(), engine, "Hangar", {-8, 0, -22}, {10, 5, 7}, concrete);
    building(&base.transform(), engine, "Tower", {9, 0, -20}, {3, 10, 3}, concrete);
    building(&base.transform(), engine, "Depot", {2, 0, -26}, {7, 3, 5}, Color{0.52f, 0.45f, 0.36f, 1});
    // Six hills spaced 24 apart from x -60 to 60, with z alternating between 70 and 82 and height
    // cycling through 6, 9 and 12. The fifth, i = 4, stands at x 36, z 70 and is 9 high.
    for (int i = 0; i < 6; ++i)
        building(&base.transform(), engine, "Hill", {-60.0f + i * 24, 0, 70.0f + (i % 2) * 12},
                 {16, 6.0f + (i % 3) * 3, 10}, Color{0.26f, 0.36f, 0.22f, 1});
}

// A wave's bombers share its circuit, each starting an equal share of the
// way round, so they come over the base one after another.
std::vector<Vec3> circuitFrom(const std::vector<Vec3>& path, std::size_t first) {
    std::vector<Vec3> circuit;
    // Copies the path once round, starting at `first` and wrapping with the modulo: four points
    // with `first` 2 come out as 2, 3, 0, 1. An empty path gives an empty circuit, and the modulo
    // by zero is never reached.
    for (std::size_t k = 0; k < path.size(); ++k) circuit.push_back(path[(first + k) % path.size()]);
    return circuit;
}

// Templates the spawn points put into a level: the target, built at the
// template's root.
const char* spawnedTemplate(SpawnedEnemy enemy) {
    // Both the registration and the spawn points take the name from here, so the two cannot drift
    // apart. A new enemy kind needs a case here and an `add` in registerSpawnedTemplates.
    switch (enemy) {
    case SpawnedEnemy::Tank: return "SpawnedTank";
    case SpawnedEnemy::Barrel: return "SpawnedBarrel";
    case SpawnedEnemy::Soldier: return "SpawnedSoldier";
    }
    return "";
}

void registerSpawnedTemplates(engine::Engine& engine) {
    auto add = [&](SpawnedEnemy enemy, std::function<void(GameObject&)> build) {
        engine.resources().add<engine::Template>(
            spawnedTemplate(enemy), std::make_shared<engine::Template>(engine::Template{std::move(build)}));
    };
    add(SpawnedEnemy::Tank,
        [](GameObject& root) { tankTarget(&root.transform(), root.engine(), Vec3{0}, 0, enemyOlive); });
    add(SpawnedEnemy::Barrel, [](GameObject& root) { barrelTarget(&root.transform(), root.engine(), Vec3{0}); });
    add(SpawnedEnemy::Soldier,
        [](GameObject& root) { soldierTarget(&root.transform(), root.engine(), Vec3{0}, 0, false); });
}

// Checkpoints the player meets in order: only the first is on at the start.
void buildCheckpoints(engine::Transform& parent, engine::Engine& engine, const std::vector<Vec3>& points) {
    GameObject* next = nullptr;
    // Runs backwards so that a checkpoint's successor already exists when it is linked: three
    // points are built as 3, 2, 1, with 3 marked as having no next. The index is unsigned, so it
    // is tested before it is decremented; the body sees size - 1 down to 0, and an empty list
    // builds nothing.
    for (std::size_t i = points.size(); i-- > 0;) {
        auto& object = engine.createObject("Checkpoint " + std::to_string(i + 1), &parent);
        object.transform().setPosition(points[i]);
        auto& volume = object.addComponent<engine::BoxCollider>();
        volume.size = Vec3{2.5f, 3, 2.5f};
        volume.isTrigger = true;
        auto& link = object.addComponent<Checkpoint>();
        link.hasNext = next != nullptr;
        if (next) link.nextCheckpoint = *next;
        object.setActive(i == 0);
        next = &object;
    }
}

// The targets of one level, switched on only when that level is played.
GameObject& buildTargets(engine::Engine& engine, int index, const LevelDesign& design) {
    auto& item = engine.createObject("Level " + std::to_string(index + 1));
    item.setActive(false); // built whole; nothing in it wakes before its level is chosen
    for (const AircraftWave& wave : design.aircraft)
        for (int i = 0; i < wave.count; ++i)
            bomberTarget(
                &item.transform(), engine,
                circuitFrom(wave.path,
                            wave.path.size() * static_cast<std::size_t>(i) / static_cast<std::size_t>(wave.count)),
                wave.speed, enemyGrey);
    for (const Tank& tank : design.tanks)
        tankTarget(&item.transform(), engine, tank.position, tank.heading, enemyOlive);
    for (const auto& chain : design.explosiveChains)
        for (const Vec3& at : chain) barrelTarget(&item.transform(), engine, at);
    for (const Soldier& s : design.soldiers) soldierTarget(&item.transform(), engine, s.position, s.heading, s.chases);
    for (const SpawnPoint& spawn : design.spawners) {
        auto& point = engine.createObject("SpawnPoint", &item.transform());
        point.transform().setPosition(spawn.position);
        point.transform().setEulerAngles(Vec3{0, spawn.heading, 0});
        point.addComponent<EnemySpawn>().prefabToSpawn = spawnedTemplate(spawn.enemy);
    }
    buildCheckpoints(item.transform(), engine, design.checkpoints);
    return item;
}

// A camera flight over the field and the base before the level starts.
engine::TimelinePlayer& buildCutScene(engine::Engine& engine, GameObject& cutSceneCam, int index,
                                      const CutScene& scene) {
    auto& object = engine.createObject("CutScene " + std::to_string(index + 1));
    auto& timeline = object.addComponent<engine::TimelinePlayer>();
    timeline.duration = scene.duration;
    engine::TimelinePlayer::CameraMove move;
    move.target = cutSceneCam;
    for (const CameraKey& key : scene.keys) move.keys.push_back({key.time, key.position, key.rotation});
    timeline.cameraMoves.push_back(std::move(move));
    return timeline;
}

// How far above the screen's bottom the right thumb's controls reach as
// laid out, and the touch controls' gap above that.
float aboveRightThumb(const engine::TouchControlsLayout& layout) {
    float top = 0;
    for (const engine::TouchButtonPlacement& b : layout.buttons)
        if (b.anchor.x > 0.5f) top = std::max(top, b.size * 0.5f - b.position.y);
    return top + engine::TouchControlsFit::defaultGap;
}

struct Hud {
    engine::Canvas* canvas = nullptr;
    engine::Text* guided = nullptr;
    engine::Text* cash = nullptr;
    GameObject* guidedButton = nullptr;
    GameObject* shop = nullptr;
    GameObject* touchControls = nullptr;
    GameObject* readouts = nullptr;      // the level's own, scaled with the HUD
    GameObject* thumbReadouts = nullptr; // GUIDED, scaled from its own corner
    engine::RadarMap* radar = nullptr;
};

Hud buildHud(engine::Engine& engine) {
    Hud hud;
    auto& canvas = canvasObject(engine, "CanvasHUD", 5);
    hud.canvas = canvas.getComponent<engine::Canvas>();
    // The level's own readouts follow the HUD scale setting as the menus' HUD does.
    auto& readouts = group(canvas, "LevelHud");
    readouts.addComponent<HudScale>();
    hud.readouts = &readouts;
    // On a plate of its own, like the top bar's readouts, so nothing flying
    // behind it makes it unreadable.
    // One line high, so that GUIDED over the right thumb's controls clears
    // it on the shortest screens at the largest HUD scale.
    panel(readouts, "CashPlate", palette::hudPlate, Place{{1, 0}, {-120, 106}, {210, 40}}).raycastTarget = false;
    label(readouts, "CashLabel", "CASH", 18, Place{{1, 0}, {-180, 106}, {70, 30}}, engine::TextAnchor::MiddleLeft,
          palette::dim);
    hud.cash = &label(readouts, "txtTotalCash", "0", 28, Place{{1, 0}, {-82, 106}, {114, 34}},
                      engine::TextAnchor::MiddleRight, palette::gold);

    auto& radarBack =
        panel(readouts, "Radar", engine::Color{0.05f, 0.10f, 0.07f, 0.70f}, Place{{0.5f, 1}, {0, -90}, {150, 150}});
    radarBack.raycastTarget = false;
    panel(radarBack.gameObject(), "Centre", palette::ink, Place{{0.5f, 0.5f}, {0, 0}, {6, 6}}).raycastTarget = false;
    hud.radar = &radarBack.gameObject().addComponent<engine::RadarMap>();
    hud.radar->blipStyles = {{"Enemy", Color{0.95f, 0.25f, 0.20f, 1}, nullptr, 9}};
    hud.radar->range = 70;
    hud.radar->round = false;

    auto& controls = engine::buildTouchControls(engine, canvas.transform());
    controls.addComponent<engine::PointerLock>();
    hud.touchControls = &controls;

    // GUIDED is pressed by the right thumb on a touch screen, so it sits on
    // top of that thumb's controls in the bottom right corner and grows from
    // its own bottom right corner with the HUD scale: no scale or window
    // shape moves it out of the thumb's reach.
    const engine::Vec2 overRightThumb{-20, -aboveRightThumb(engine::TouchControlsLayout{})};
    auto& guidedSpot = group(canvas, "GuidedSpot", Place{{1, 1}, overRightThumb, {0, 0}});
    guidedSpot.addComponent<HudScale>();
    hud.thumbReadouts = &guidedSpot;
    auto& guided = button(guidedSpot, "btnRocket2", "GUIDED", Place{{1, 1}, {0, 0}, {190, 60}}, [] {
        // A guided rocket, or the shop when the stock is spent, as "Shoot" does.
        if (GameManager::ins && GameManager::ins->rpg) GameManager::ins->rpg->shootGuided();
    });
    guided.gameObject().getComponent<engine::RectTransform>()->pivot = {1, 1};
    hud.guided = &label(guided.gameObject(), "txtGuidedRpg", "0", 20, Place{{1, 0}, {-14, 14}, {28, 24}},
                        engine::TextAnchor::MiddleRight, palette::gold);
    guided.gameObject().setActive(false);
    hud.guidedButton = &guided.gameObject();

    // On a canvas of its own, over the menus' HUD: the level hides its HUD
    // canvas while the shop is open, which would take the shop with it.
    auto& shopCanvas = canvasObject(engine, "CanvasShop", 11);
    shopCanvas.getComponent<engine::Canvas>()->keepReferenceInside = true;
    auto& shade = panel(shopCanvas, "pnlRockets", palette::shade);
    auto& box = panel(shade.gameObject(), "Box", palette::panel, Place{{0.5f, 0.5f}, {0, 0}, {600, 380}}).gameObject();
    label(box, "Title", "GUIDED ROCKETS", 40, Place{{0.5f, 0}, {0, 50}, {560, 56}}, engine::TextAnchor::MiddleCenter,
          palette::gold)
        .bold = true;
    label(box, "Offer", "3 guided rockets for 1000 cash", 26, Place{{0.5f, 0}, {0, 120}, {560, 40}});
    button(
        box, "btnBuy", "BUY", Place{{0.5f, 1}, {-140, -120}, {240, 64}},
        [] {
            if (GameManager::ins) GameManager::ins->BuyRockets();
        },
        palette::accept);
    button(box, "btnWatch", "WATCH VIDEO", Place{{0.5f, 1}, {140, -120}, {240, 64}}, [] {
        if (GameManager::ins) GameManager::ins->WatchVideoRockets();
    });
    button(
        box, "btnClose", "CLOSE", Place{{0.5f, 1}, {0, -46}, {240, 52}},
        [] {
            if (GameManager::ins) GameManager::ins->CloseBuyRockets();
        },
        palette::warn);
    shade.gameObject().setActive(false);
    hud.shop = &shade.gameObject();
    return hud;
}

// Where the touch controls must not go: every readout of the level's HUD
// and of the menus' (the base, the clock, TARGETS, the pause button, the
// weapon and its ammunition), and the cues shown at times.
std::function<void(std::vector<engine::ScreenRect>&)> readoutsOf(const Hud& hud,
                                                                 std::vector<engine::Ref<GameObject>> cues) {
    return [level = engine::Ref<GameObject>(*hud.readouts), thumb = engine::Ref<GameObject>(*hud.thumbReadouts),
            cues = std::move(cues)](auto& out) {
        addScreenRectsOfChildren(level.get(), out);
        addScreenRectsOfChildren(thumb.get(), out);
        // The menus outlive the level and may be made after it is built.
        addScreenRectsOfChildren(UIManager::ins ? UIManager::ins->hud.get() : nullptr, out);
        for (const auto& cue : cues) addScreenRect(cue.get(), out);
    };
}

} // namespace

void buildMainScene(engine::Engine& engine) {
    addSceneSounds(engine, 1);
    addAmbience(engine);
    registerTargetTemplates(engine);
    registerSpawnedTemplates(engine);
    addSun(engine);
    ground(engine, 400, Color{0.34f, 0.48f, 0.27f, 1});
    // Soldiers walk the field and the base; a coarser bake keeps the load quick.
    walkableField(engine, Vec3{0, 0, 28}, 120, 120);
    auto& navigation = engine.system<engine::NavMesh>().settings;
    navigation.layers = engine::allLayers & ~engine::layerBit(solidGroundLayer) & ~engine::layerBit(playerLayer);
    navigation.cellSize = 0.7f;
    buildBase(engine);
    const Hud hud = buildHud(engine);
    PlayerRigOptions player;
    player.hud = &hud.canvas->gameObject();
    player.startActive = false; // the level controller arms the player, then activates it
    const PlayerRig rig = buildPlayerRig(engine, player);
    addCameraShake(engine, rig.eye->gameObject());
    const CueBoard& cues = addCueLayer(engine, hud.canvas->gameObject(), rig);
    hud.touchControls->getComponent<engine::TouchControlsFit>()->readouts =
        readoutsOf(hud,
                   {engine::Ref<GameObject>(cues.hud->warningText->gameObject()),
                    engine::Ref<GameObject>(cues.hud->rangeText->gameObject()),
                    engine::Ref<GameObject>(rig.launcher->readyRing->gameObject())});
    // Q slows time, as the how-to-play card promises.
    engine.createObject("SlowMotion").addComponent<SlowMotion>();

    auto& cutSceneCam = engine.createObject("CutSceneCamera");
    cutSceneCam.addComponent<engine::Camera>().backgroundColor = Color{0.52f, 0.66f, 0.84f, 1};
    cutSceneCam.setActive(false);

    auto& controllerObject = engine.createObject("GameManager");
    controllerObject.setActive(false);
    auto& gm = controllerObject.addComponent<GameManager>();
    gm.player = *rig.root;
    gm.miniGun = rig.gun;
    gm.rpg = rig.launcher;
    gm.fpsCam = rig.eye;
    gm.weaponCam = rig.weaponView;
    gm.cutSceneCam = cutSceneCam;
    gm.spMinigun = content::minigunIcon();
    gm.spRpg = content::launcherIcon();
    gm.CanvasHUD = hud.canvas;
    gm.cf2Cntrl = *hud.touchControls;
    gm.btnRocket2 = *hud.guidedButton;
    gm.txtGuidedRpg = hud.guided;
    gm.txtTotalCash = hud.cash;
    gm.pnlRockets = *hud.shop;
    gm.map = hud.radar;
    hud.radar->setTarget(&rig.root->transform());
    gm.baseHealth = gm.baseMaxHealth = 100;
    gm.eventShow = std::make_shared<engine::SharedEvent>("eventShow");
    gm.eventClose = std::make_shared<engine::SharedEvent>("eventClose");
    gm.eventShow->addListener([shop = engine::Ref<GameObject>(*hud.shop)] {
        if (shop) shop->setActive(true);
    });
    gm.eventClose->addListener([shop = engine::Ref<GameObject>(*hud.shop)] {
        if (shop) shop->setActive(false);
    });

    gm.levels.clear();
    const auto& designs = levelDesigns();
    for (int i = 0; i < static_cast<int>(designs.size()); ++i) {
        const LevelDesign& design = designs[static_cast<std::size_t>(i)];
        GameManager::Levels row;
        row.levelDesc = design.description;
        row.item = buildTargets(engine, i, design);
        auto& marker = engine.createObject("PlayerStart " + std::to_string(i + 1));
        marker.transform().setPosition(design.start.position);
        marker.transform().setEulerAngles(Vec3{0, design.start.yaw, 0});
        row.playerPos = marker;
        row.targets = design.targets();
        const bool rockets = design.weapon == LevelWeapon::Rocket;
        row.weaponType = rockets ? GameManager::WeaponType::RPG : GameManager::WeaponType::MiniGun;
        row.ammo = design.ammo;
        row.clipSize = design.clipSize;
        row.rockets = design.rockets;
        if (design.cutScene) {
            row.hasPreCutScene = true;
            row.cutScene = buildCutScene(engine, cutSceneCam, i, *design.cutScene);
        }
        if (!design.instruction.empty()) {
            row.hasIns = true;
            row.instruction = design.instruction;
        }
        gm.levels.push_back(std::move(row));
    }
    // The clock belongs to the level being played; a level number with no
    // row is the controller's to refuse.
    const int played = GlobalValue::CurrentLevel(engine);
    if (played >= 1 && played <= static_cast<int>(designs.size())) {
        const LevelDesign& design = designs[static_cast<std::size_t>(played - 1)];
        gm.timeMinMax = {design.timeMin, design.timeMax};
    }
    controllerObject.setActive(true);
}

} // namespace content
