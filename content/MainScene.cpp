// "MainScene": the base, the player on its wall, and one group of targets
// per level; the level controller switches on the row being played.

#include "content/LevelTable.h"
#include "content/Effects.h"
#include "content/LevelTargets.h"
#include "content/PlayerRig.h"
#include "content/Scenery.h"
#include "content/Scenes.h"
#include "content/Sounds.h"
#include "content/Widgets.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/play/SlowMotion.h"
#include "game/player/RPG.h"
#include "game/player/explosive.h"
#include "game/player/minigun.h"
#include "game/player/weaponselector.h"
#include "platform/anim/TimelinePlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/misc/PointerLock.h"
#include "platform/misc/RadarMap.h"
#include "platform/misc/TouchControlsBuilder.h"
#include "platform/nav/NavMesh.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Image.h"
#include "platform/ui/Button.h"

#include <cmath>
#include <vector>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr Vec3 playerStart{0, 4.6f, -14}; // on the base's wall, facing the field
const Color enemyGrey{0.34f, 0.37f, 0.41f, 1};
const Color enemyOlive{0.36f, 0.40f, 0.24f, 1};

void buildBase(engine::Engine& engine) {
    const Color concrete{0.62f, 0.60f, 0.56f, 1};
    auto& base = engine.createObject("Base");
    building(&base.transform(), engine, "Wall", {0, 0, -14}, {30, 4, 1.5f}, concrete);
    building(&base.transform(), engine, "Hangar", {-8, 0, -22}, {10, 5, 7}, concrete);
    building(&base.transform(), engine, "Tower", {9, 0, -20}, {3, 10, 3}, concrete);
    building(&base.transform(), engine, "Depot", {2, 0, -26}, {7, 3, 5}, Color{0.52f, 0.45f, 0.36f, 1});
    for (int i = 0; i < 6; ++i)
        building(&base.transform(), engine, "Hill", {-60.0f + i * 24, 0, 70.0f + (i % 2) * 12},
                 {16, 6.0f + (i % 3) * 3, 10}, Color{0.26f, 0.36f, 0.22f, 1});
}

// A point of a bomber's circuit: round over the field and back across the base.
Vec3 circlePoint(float angle, float radius, float height) {
    return Vec3{std::cos(angle) * radius, height, 14 + std::sin(angle) * radius};
}

std::vector<Vec3> bomberCircuit(float start, float radius, float height) {
    constexpr int pointCount = 16;
    std::vector<Vec3> circuit;
    for (int k = 0; k < pointCount; ++k)
        circuit.push_back(circlePoint(start + static_cast<float>(k) * 6.2832f / pointCount, radius, height));
    return circuit;
}

// A fuel barrel whose blast hurts what stands near it, other barrels included.
void explosiveBarrel(engine::Transform* parent, engine::Engine& engine, const Vec3& at) {
    auto& prop = barrelTarget(parent, engine, at).addComponent<explosive>();
    prop.explosion = effectTemplates(engine).explosion;
    prop.spawnobject = effectTemplates(engine).wreck;
}

// The targets of one level, switched on only when that level is played.
GameObject& buildTargets(engine::Engine& engine, int index, const LevelDesign& design) {
    auto& item = engine.createObject("Level " + std::to_string(index + 1));
    for (int i = 0; i < design.aircraft; ++i) {
        const float start = static_cast<float>(i) * 2.4f + static_cast<float>(index);
        const float height = 18.0f + static_cast<float>(i % 3) * 4;
        const float radius = 26.0f + static_cast<float>(i % 2) * 8;
        bomberTarget(&item.transform(), engine, bomberCircuit(start, radius, height), enemyGrey);
    }
    for (int i = 0; i < design.groundTargets; ++i) {
        const float x = -20.0f + static_cast<float>(i) * 40.0f / std::max(design.groundTargets - 1, 1);
        const Vec3 at{x, 0, 25.0f + static_cast<float>((i * 7) % 5) * 4};
        if (i % 2 == 0) tankTarget(&item.transform(), engine, at, 180, enemyOlive);
        else explosiveBarrel(&item.transform(), engine, at);
    }
    // Soldiers spread over the field; every other one comes straight for the player.
    for (int i = 0; i < design.soldiers; ++i) {
        const float x = -24.0f + static_cast<float>((i * 17) % 48);
        const Vec3 at{x, 0, 44.0f + static_cast<float>((i * 5) % 3) * 6};
        soldierTarget(&item.transform(), engine, at, 180, i % 2 == 1);
    }
    item.setActive(false);
    return item;
}

// A slow fly-over of the field and the base before the level starts.
engine::TimelinePlayer& buildFlyOver(engine::Engine& engine, GameObject& cutSceneCam, int index) {
    auto& object = engine.createObject("CutScene " + std::to_string(index + 1));
    auto& timeline = object.addComponent<engine::TimelinePlayer>();
    timeline.duration = 5;
    engine::TimelinePlayer::CameraMove move;
    move.target = cutSceneCam;
    move.keys = {{0, Vec3{-40, 25, 60}, Vec3{20, 150, 0}}, {2.5f, Vec3{0, 20, 50}, Vec3{20, 180, 0}},
                 {5, Vec3{30, 14, -30}, Vec3{15, -60, 0}}};
    timeline.cameraMoves.push_back(std::move(move));
    return timeline;
}

struct Hud {
    engine::Canvas* canvas = nullptr;
    engine::Text* guided = nullptr;
    engine::Text* cash = nullptr;
    GameObject* guidedButton = nullptr;
    GameObject* shop = nullptr;
    GameObject* touchControls = nullptr;
    engine::RadarMap* radar = nullptr;
};

Hud buildHud(engine::Engine& engine) {
    Hud hud;
    auto& canvas = canvasObject(engine, "CanvasHUD", 5);
    hud.canvas = canvas.getComponent<engine::Canvas>();
    label(canvas, "CashLabel", "CASH", 18, Place{{1, 0}, {-120, 104}, {200, 22}}, engine::TextAnchor::MiddleCenter,
          palette::dim);
    hud.cash = &label(canvas, "txtTotalCash", "0", 28, Place{{1, 0}, {-120, 130}, {200, 32}},
                      engine::TextAnchor::MiddleCenter, palette::gold);

    auto& radarBack = panel(canvas, "Radar", engine::Color{0.05f, 0.10f, 0.07f, 0.70f}, Place{{0.5f, 1}, {0, -90}, {150, 150}});
    radarBack.raycastTarget = false;
    panel(radarBack.gameObject(), "Centre", palette::ink, Place{{0.5f, 0.5f}, {0, 0}, {6, 6}}).raycastTarget = false;
    hud.radar = &radarBack.gameObject().addComponent<engine::RadarMap>();
    hud.radar->blipStyles = {{"Enemy", Color{0.95f, 0.25f, 0.20f, 1}, nullptr, 9}};
    hud.radar->range = 70;
    hud.radar->round = false;

    auto& controls = engine::buildTouchControls(engine, canvas.transform());
    controls.addComponent<engine::PointerLock>();
    hud.touchControls = &controls;

    auto& guided = button(canvas, "btnRocket2", "GUIDED", Place{{1, 0}, {-340, 150}, {190, 60}}, [] {
        // A guided rocket, or the shop when the stock is spent, as "Shoot" does.
        if (GameManager::ins && GameManager::ins->rpg) GameManager::ins->rpg->shootGuided();
    });
    hud.guided = &label(guided.gameObject(), "txtGuidedRpg", "0", 20, Place{{1, 0}, {-14, 14}, {28, 24}},
                        engine::TextAnchor::MiddleRight, palette::gold);
    guided.gameObject().setActive(false);
    hud.guidedButton = &guided.gameObject();

    auto& shade = panel(canvas, "pnlRockets", palette::shade);
    auto& box = panel(shade.gameObject(), "Box", palette::panel, Place{{0.5f, 0.5f}, {0, 0}, {600, 380}}).gameObject();
    label(box, "Title", "GUIDED ROCKETS", 40, Place{{0.5f, 0}, {0, 50}, {560, 56}}, engine::TextAnchor::MiddleCenter,
          palette::gold)
        .bold = true;
    label(box, "Offer", "3 guided rockets for 1000 cash", 26, Place{{0.5f, 0}, {0, 120}, {560, 40}});
    button(box, "btnBuy", "BUY", Place{{0.5f, 1}, {-140, -120}, {240, 64}}, [] {
        if (GameManager::ins) GameManager::ins->BuyRockets();
    }, palette::accept);
    button(box, "btnWatch", "WATCH VIDEO", Place{{0.5f, 1}, {140, -120}, {240, 64}}, [] {
        if (GameManager::ins) GameManager::ins->WatchVideoRockets();
    });
    button(box, "btnClose", "CLOSE", Place{{0.5f, 1}, {0, -46}, {240, 52}}, [] {
        if (GameManager::ins) GameManager::ins->CloseBuyRockets();
    }, palette::warn);
    shade.gameObject().setActive(false);
    hud.shop = &shade.gameObject();
    return hud;
}

} // namespace

void buildMainScene(engine::Engine& engine) {
    addSceneSounds(engine, 1);
    registerTargetTemplates(engine);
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
    player.position = playerStart;
    player.hud = &hud.canvas->gameObject();
    player.startActive = false; // the level controller arms the player, then activates it
    const PlayerRig rig = buildPlayerRig(engine, player);
    addCameraShake(engine, rig.eye->gameObject());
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
    gm.spMinigun = engine::Sprite::make("minigun", Color{0.62f, 0.62f, 0.66f, 1});
    gm.spRpg = engine::Sprite::make("rpg", Color{0.50f, 0.60f, 0.34f, 1});
    gm.CanvasHUD = hud.canvas;
    gm.cf2Cntrl = *hud.touchControls;
    gm.btnRocket2 = *hud.guidedButton;
    gm.txtGuidedRpg = hud.guided;
    gm.txtTotalCash = hud.cash;
    gm.pnlRockets = *hud.shop;
    gm.map = hud.radar;
    hud.radar->setTarget(&rig.root->transform());
    gm.timeMinMax = {60, 90};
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
    for (int i = 0; i < levelCount; ++i) {
        const LevelDesign& design = levelDesigns[static_cast<std::size_t>(i)];
        GameManager::Levels row;
        row.levelDesc = design.description;
        row.item = buildTargets(engine, i, design);
        auto& marker = engine.createObject("PlayerStart " + std::to_string(i + 1));
        marker.transform().setPosition(playerStart);
        row.playerPos = marker;
        row.targets = design.targets();
        const bool rockets = design.weapon == LevelWeapon::Rocket;
        row.weaponType = rockets ? GameManager::WeaponType::RPG : GameManager::WeaponType::MiniGun;
        row.ammo = design.ammo;
        row.clipSize = design.clipSize;
        row.rockets = design.rockets;
        if (design.cutScene) {
            row.hasPreCutScene = true;
            row.cutScene = buildFlyOver(engine, cutSceneCam, i);
        }
        if (design.instruction) {
            row.hasIns = true;
            row.instruction = design.instruction;
        }
        gm.levels.push_back(std::move(row));
    }
    controllerObject.setActive(true);
}

} // namespace content
