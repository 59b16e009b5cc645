/*
 * Builds the player as a tree of objects: a body with a world camera, a second camera under it
 * that draws the weapons, two guns, two arms and, when a HUD is given, the crosshair, ready ring
 * and weapon wheel. The body is created inactive, wired piece by piece and switched on near the
 * end if the options ask for it. The cameras are made before the guns because the gun builders
 * read them from the half-filled rig. Weapon parts go on a layer that the world camera skips and
 * the weapon camera alone draws, while firing points hang from the eye itself. The returned rig
 * holds pointers into this tree.
 */
#include "content/PlayerRig.h"

#include "content/Effects.h"
#include "content/Settings.h"
#include "content/WeaponIcons.h"
#include "game/player/RPG.h"
#include "game/player/camerarotate.h"
#include "game/player/minigun.h"
#include "game/player/playercontroller.h"
#include "game/player/playerrotate.h"
#include "game/player/raycastfire.h"
#include "game/player/weaponselector.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/controls/PointerLock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Sprite.h"
#include "platform/core/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr Color sky{0.52f, 0.66f, 0.84f, 1};

// Sets the layer on the object and, by recursion, on everything beneath it at the time of the
// call. Children attached later keep their own layer.
void setLayerOfTree(GameObject& object, int layer) {
    object.setLayer(layer);
    for (engine::Transform* child : object.transform().children()) setLayerOfTree(child->gameObject(), layer);
}

// With no pose keys the clip moves nothing and serves purely as a timer of the given length; the
// arms pass keys to get real motion.
std::shared_ptr<engine::AnimationClip> clip(std::string name, float length, std::vector<engine::PoseKey> pose = {}) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->pose = std::move(pose);
    return c;
}

// The weapon's own clips time its shots, reloads and draws; the poses are
// the component's, so the clips animate nothing themselves.
engine::ClipPlayer& weaponClips(GameObject& weapon, float fire, float reload) {
    auto& clips = weapon.addComponent<engine::ClipPlayer>();
    // Clips wait to be asked for, so showing a weapon does not start one by itself.
    clips.playAutomatically = false;
    clips.addClip(clip("ready", 0.45f));
    clips.addClip(clip("fire", fire));
    clips.addClip(clip("reload", reload));
    clips.addClip(clip("hide", 0.3f));
    clips.setDefaultClip("ready");
    return clips;
}

// Each call adds another source to the object, so callers get separate voices even when they ask
// on the same object.
engine::AudioSource& source(GameObject& on) { return on.addComponent<engine::AudioSource>(); }

void placeWeapon(FirstPersonWeapon& w, const Vec3& normal) {
    w.normalposition = normal;
    // Aimed, the weapon comes in towards the middle but stays under the sight line:
    // the narrower aimed view would fill the screen with it.
    w.aimposition = Vec3{normal.x * 0.45f, normal.y + 0.02f, normal.z};
    // Put away, the weapon drops 0.7 below its normal place and a little back, towards the lower
    // edge of the weapon view.
    w.retractPos = Vec3{normal.x, normal.y - 0.7f, normal.z - 0.2f};
    w.runposition = Vec3{normal.x - 0.06f, normal.y - 0.05f, normal.z - 0.1f};
    w.transform().setLocalPosition(normal);
}

// Shots get a source apart from the weapon's other sounds, so a shot and a reload or draw need not
// share one voice.
void weaponSounds(FirstPersonWeapon& w, GameObject& object, int shotVariant) {
    w.myAudioSource = source(object);
    w.fireAudioSource = source(object);
    w.emptySound = engine::synth::empty();
    w.fireSound = engine::synth::shot(shotVariant);
    w.readySound = engine::synth::ready();
    w.reloadSound = engine::synth::reload();
}

// The flash and the smoke at a weapon's muzzle, `flashZ` and `smokeZ` along its barrel.
struct Muzzle {
    // These refer to objects living in the weapon's tree, so this is a pair to hand on while
    // building, not something to keep after the weapon is gone.
    GameObject& flash;
    GameObject& smoke;
};

// Both effects are children of the weapon, so they follow its sway and recoil, and the later layer
// pass over the tree reaches them too.
Muzzle muzzleEffects(engine::Engine& engine, GameObject& weapon, float flashSize, float flashZ, float smokeZ) {
    auto& flash = muzzleFlash(engine, weapon.transform(), flashSize);
    flash.transform().setLocalPosition(Vec3{0, 0, flashZ});
    auto& smoke = muzzleSmoke(engine, weapon.transform());
    smoke.transform().setLocalPosition(Vec3{0, 0, smokeZ});
    return {flash, smoke.gameObject()};
}

// What every weapon of the rig is given: its muzzle effects, the player
// it is carried by, the view it kicks and the two cameras it blends.
void carryInRig(FirstPersonWeapon& w, const Muzzle& muzzle, const PlayerRig& rig) {
    w.muzzle = muzzle.flash;
    w.muzzlesmoke = muzzle.smoke;
    // The rig's root, eye and weapon view are dereferenced here, so the caller must have filled in
    // all three before it builds a weapon.
    w.player = *rig.root;
    w.recoilCamera = rig.eye->gameObject();
    w.maincamera = *rig.eye;
    w.weaponcamera = *rig.weaponView;
}

GameObject& buildMinigun(engine::Engine& engine, engine::Transform& holder, engine::Transform& eye,
                         const PlayerRig& rig) {
    auto& object = engine.createObject("minigun", &holder);
    object.transform().setLocalScale(Vec3{0.65f}); // the weapon camera's narrow view draws it large
    const auto metal = engine::Material::make(Color{0.20f, 0.21f, 0.23f, 1});
    const auto body = engine::Material::make(Color{0.42f, 0.43f, 0.46f, 1});
    engine::MeshRenderer::addPart(object.transform(), "Body", engine::Mesh::box(Vec3{0.16f, 0.17f, 0.42f}), body,
                                  Vec3{0, 0, -0.22f});
    engine::MeshRenderer::addPart(object.transform(), "Handle", engine::Mesh::box(Vec3{0.05f, 0.16f, 0.07f}), metal,
                                  Vec3{0, -0.14f, -0.28f}, Vec3{1}, Vec3{15, 0, 0});
    engine::MeshRenderer::addPart(object.transform(), "Drum", engine::Mesh::cylinder(0.09f, 0.16f), metal,
                                  Vec3{-0.14f, -0.04f, -0.2f}, Vec3{1}, Vec3{0, 0, 90});
    // The barrels and their collar hang from one empty object, which the gun receives below
    // together with a turning axis; the cluster can spin while the body stays still.
    auto& barrels = engine.createObject("Barrels", &object.transform());
    for (int i = 0; i < 6; ++i) {
        // The step is 60 degrees in radians, which spreads six barrels evenly on a circle of
        // radius 0.05. The fourth, at i = 3, lands at about x -0.05, y 0, opposite the first.
        const float a = static_cast<float>(i) * 1.0472f;
        engine::MeshRenderer::addPart(barrels.transform(), "Barrel", engine::Mesh::cylinder(0.018f, 0.72f, 8), metal,
                                      Vec3{0.05f * std::cos(a), 0.05f * std::sin(a), 0.36f}, Vec3{1}, Vec3{90, 0, 0});
    }
    engine::MeshRenderer::addPart(barrels.transform(), "Collar", engine::Mesh::cylinder(0.08f, 0.05f, 12), body,
                                  Vec3{0, 0, 0.62f}, Vec3{1}, Vec3{90, 0, 0});
    const Muzzle muzzle = muzzleEffects(engine, object, 0.06f, 0.75f, 0.75f);
    // The shell's starting point hangs from the eye, not the gun: it escapes the gun's 0.65 scale
    // and stays off the weapon layer.
    auto& shellPos = engine.createObject("ShellPos", &eye);
    shellPos.transform().setLocalPosition(Vec3{0.22f, -0.16f, 0.55f});

    auto& firerObject = engine.createObject("RayFirer", &eye);
    auto& firer = firerObject.addComponent<raycastfire>();
    // Shots pass through the player's own body, the weapon, projectiles in flight and spent
    // shells. Without this a ray starting at the eye could stop on the shooter.
    firer.mask = ~(engine::layerBit(weaponLayer) | engine::layerBit(playerLayer) | engine::layerBit(projectileLayer) |
                   engine::layerBit(shellLayer));
    const EffectTemplates& fx = effectTemplates(engine);
    firer.lineprefab = fx.tracer;
    // Plain, concrete and undecaled surfaces share the dust effect; the other fields below pick an
    // effect by what was struck.
    firer.impactnormal = firer.impactconcrete = firer.impactnodecal = fx.impactDust;
    firer.impactmetal = fx.impactSparks;
    firer.impactwood = fx.impactSplinters;
    firer.impactblood = fx.impactBlood;
    firer.impactwater = fx.impactSplash;
    firer.impactglass = fx.impactGlass;
    firer.impactmelee = fx.impactDust;
    firer.impactground = fx.impactDust;
    firer.impacttarget = fx.impactSparks;

    // The fire clip is 0.09 s and the reload 2.2 s. These lengths set the gun's pace, so changing
    // them changes how it plays, not just how it looks.
    weaponClips(object, 0.09f, 2.2f);
    auto& gun = object.addComponent<minigun>();
    placeWeapon(gun, Vec3{0.26f, -0.27f, 0.78f});
    weaponSounds(gun, object, 0);
    // The motor gets a third source because its sound is a loop: it can run on while shots and
    // reloads play on theirs.
    gun.servoAudioSource = source(object);
    gun.servosound = engine::synth::servoLoop();
    gun.barrels = barrels;
    gun.barrelrotatedirection = Vec3{0, 0, 1};
    // The gun gets the object carrying the ray component, not the component; the rig later reads
    // the firer back through this field.
    gun.rayfirer = firerObject;
    gun.shell = fx.shell;
    gun.shellPos = shellPos;
    gun.shellejectdelay = 0.05f;
    carryInRig(gun, muzzle, rig);
    return object;
}

GameObject& buildLauncher(engine::Engine& engine, engine::Transform& holder, engine::Transform& eye,
                          const PlayerRig& rig) {
    auto& object = engine.createObject("RPG", &holder);
    const auto paint = engine::Material::make(Color{0.34f, 0.40f, 0.24f, 1});
    const auto metal = engine::Material::make(Color{0.22f, 0.23f, 0.24f, 1});
    engine::MeshRenderer::addPart(object.transform(), "Tube", engine::Mesh::cylinder(0.085f, 1.15f), paint,
                                  Vec3{0, 0, 0}, Vec3{1}, Vec3{90, 0, 0});
    engine::MeshRenderer::addPart(object.transform(), "Sight", engine::Mesh::box(Vec3{0.04f, 0.08f, 0.12f}), metal,
                                  Vec3{-0.1f, 0.07f, 0.1f});
    engine::MeshRenderer::addPart(object.transform(), "Grip", engine::Mesh::box(Vec3{0.05f, 0.17f, 0.07f}), metal,
                                  Vec3{0, -0.14f, -0.05f}, Vec3{1}, Vec3{12, 0, 0});
    // The warhead sits under an object of its own, handed to the launcher below, so the loaded
    // rocket can be treated apart from the tube.
    auto& warhead = engine.createObject("Rocket", &object.transform());
    engine::MeshRenderer::addPart(warhead.transform(), "Warhead", engine::Mesh::cone(0.1f, 0.26f), metal,
                                  Vec3{0, 0, 0.68f}, Vec3{1}, Vec3{90, 0, 0});
    const Muzzle muzzle = muzzleEffects(engine, object, 0.1f, 0.6f, 0.62f);
    auto& spawn = engine.createObject("ProjectilePos", &eye);
    // Rockets start 1.5 ahead of the eye and slightly right and below. Being tied to the eye, this
    // point does not shift with the weapon's pose or the weapon camera's narrower view.
    spawn.transform().setLocalPosition(Vec3{0.12f, -0.1f, 1.5f});

    // One shot takes the 0.4 s fire clip and then the 1.5 s reload, as the tube holds a single
    // rocket.
    weaponClips(object, 0.4f, 1.5f);
    auto& launcher = object.addComponent<RPG>();
    launcher.currentammo = 1; // one rocket in the tube: each shot is followed by a reload
    placeWeapon(launcher, Vec3{0.24f, -0.24f, 0.75f});
    weaponSounds(launcher, object, 1);
    launcher.rocket = warhead;
    const EffectTemplates& fx = effectTemplates(engine);
    // Plain and guided rockets are separate templates on the same launcher, and both leave from
    // the one spawn point.
    launcher.projectile = fx.rocket;
    launcher.guidedProjectile = fx.guidedRocket;
    launcher.projectilePos = spawn;
    carryInRig(launcher, muzzle, rig);
    return object;
}

// An arm that swings in for a grenade throw or a melee strike; its default
// clip (played whenever it is shown) sets how long the weapon stays away.
GameObject& arm(engine::Engine& engine, engine::Transform& holder, const char* name, const char* message, float length,
                const Vec3& from, const Vec3& to) {
    // Two clip players share the work: the forearm's carries the visible swing, the arm's a
    // poseless clip of equal length. Keep the lengths equal, or the weapon returns before or after
    // the hand has finished.
    auto& object = engine.createObject(name, &holder);
    auto& limb = engine.createObject("Forearm", &object.transform());
    engine::MeshRenderer::addPart(limb.transform(), "Sleeve", engine::Mesh::box(Vec3{0.09f, 0.09f, 0.38f}),
                                  engine::Material::make(Color{0.30f, 0.34f, 0.22f, 1}), Vec3{0, 0, -0.1f});
    engine::MeshRenderer::addPart(limb.transform(), "Hand", engine::Mesh::box(Vec3{0.08f, 0.07f, 0.1f}),
                                  engine::Material::make(Color{0.78f, 0.60f, 0.46f, 1}), Vec3{0, 0, 0.14f});
    auto& clips = limb.addComponent<engine::ClipPlayer>();
    // The limb goes out and comes back: for a length of 0.8 s it starts low at `from`, reaches
    // `to` at 0.4 s and is back at 0.8 s, so the swing ends in the pose it began with.
    clips.addClip(
        clip("swing", length,
             {{0, from, Vec3{40, 0, 0}}, {length * 0.5f, to, Vec3{-20, 0, 0}}, {length, from, Vec3{40, 0, 0}}}));
    // The timing lives on the arm object; the pose on its forearm.
    auto& timing = object.addComponent<engine::ClipPlayer>();
    timing.playAutomatically = false;
    timing.addClip(clip("swing", length));
    // The message gets a receiver that does nothing here. The grenade itself is released by an
    // event on the forearm's clip, added when the rig is built.
    timing.onMessage(message, [](const engine::MessageArg&) {});
    // Arms start hidden; showing one is what sets its swing going.
    object.setActive(false);
    return object;
}

// Draws the sight as four strokes round an open middle, so the exact point aimed at stays
// uncovered. It starts hidden, and the selector is given it to show.
GameObject& crosshair(engine::Engine& engine, GameObject& hud) {
    auto& object = engine.createObject("AIM", &hud.transform());
    object.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {36, 36});
    const Color ink{1, 1, 1, 0.85f};
    // Each pair is a centre offset and a size. A stroke 12 long centred 12 out covers 6 to 18,
    // which leaves a gap 12 wide and just reaches the edge of the 36 square.
    const std::pair<engine::Vec2, engine::Vec2> strokes[] = {
        {{0, -12}, {3, 12}}, {{0, 12}, {3, 12}}, {{-12, 0}, {12, 3}}, {{12, 0}, {12, 3}}};
    int i = 0;
    for (const auto& [at, size] : strokes) {
        auto& stroke = engine.createObject("Stroke" + std::to_string(i++), &object.transform());
        stroke.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, at, size);
        auto& image = stroke.addComponent<engine::Image>();
        image.color = ink;
        // The strokes lie in the middle of the screen and must not catch pointer events meant for
        // widgets under them.
        image.raycastTarget = false;
    }
    object.setActive(false);
    return object;
}

// Round the crosshair, filling clockwise from the top while the launcher's
// next rocket is on its way.
engine::Image& readyRing(engine::Engine& engine, GameObject& hud) {
    // Paints the ring into a small texture once, then lets the image's radial fill reveal part of
    // it, so showing progress means changing one number rather than redrawing.
    auto& object = engine.createObject("ReadyRing", &hud.transform());
    object.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {64, 64});
    constexpr int size = 64;
    auto texture = std::make_shared<engine::Texture>(size, size, Color::clear());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Half a pixel is added to measure from pixel centres, which keeps the ring
            // symmetrical in a texture of even size.
            const float dx = static_cast<float>(x) + 0.5f - size * 0.5f,
                        dy = static_cast<float>(y) + 0.5f - size * 0.5f;
            const float fromEdge =
                std::abs(std::sqrt(dx * dx + dy * dy) - size * 0.42f); // pixels off the ring's middle
            // The ring's middle lies 26.9 pixels from the centre. Up to 2 pixels off it the paint
            // is solid, at 2.5 it is half clear and from 3 it is gone, giving a band about 6 wide
            // with soft edges.
            texture->setPixel(x, y, Color{1, 1, 1, std::clamp(3.0f - fromEdge, 0.0f, 1.0f)});
        }
    auto& image = object.addComponent<engine::Image>();
    image.sprite = engine::Sprite::make("ReadyRing", Color::white(), texture);
    // The texture is white with varying alpha, so this colour alone decides the tint.
    image.color = Color{1.0f, 0.85f, 0.35f, 0.9f};
    image.raycastTarget = false;
    image.type = engine::ImageType::Filled;
    image.fillMethod = engine::FillMethod::Radial360;
    image.setFillAmount(0);
    object.setActive(false);
    return image;
}

} // namespace

// Builds the whole rig in dependency order: body, cameras, weapons, arms, selector, HUD pieces,
// then movement. Later steps read what earlier ones stored in the rig, so moving one up can mean
// dereferencing a null pointer.
PlayerRig buildPlayerRig(engine::Engine& engine, const PlayerRigOptions& options) {
    effectTemplates(engine); // and the layers its shots fly on

    PlayerRig rig;
    // Enemies know the player by the name of the tree's root; pickups look
    // for "playerController" itself.
    auto& player = engine.createObject("Player");
    auto& root = engine.createObject("playerController", &player.transform());
    // Kept inactive while components are added and wired, so that they do not run with half their
    // fields unset.
    root.setActive(false);
    root.setTag("Player");
    root.setLayer(playerLayer);
    root.transform().setPosition(options.position);
    root.transform().setEulerAngles(Vec3{0, options.yawDegrees, 0});
    rig.root = &root;

    auto& capsule = root.addComponent<engine::CharacterController>();
    capsule.height = 2;
    capsule.radius = 0.4f;
    // With height 2 and its centre at 1, the capsule's bottom sits at the root's origin: the given
    // position is where the feet go, and the eye is 1.75 above it.
    capsule.center = Vec3{0, 1, 0};
    capsule.collisionGroup = engine::defaultCollisionGroup | playerCollisionGroup;

    auto& eyeObject = engine.createObject("FPSCamera", &root.transform());
    eyeObject.setTag("MainCamera");
    eyeObject.transform().setLocalPosition(Vec3{0, 1.75f, 0});
    rig.eye = &eyeObject.addComponent<engine::Camera>();
    rig.eye->backgroundColor = sky;
    rig.eye->fieldOfView = 65;
    rig.eye->nearClipPlane = 0.1f;
    // This mask and the weapon camera's are exact complements, so a thing is drawn by one camera
    // or the other and not twice.
    rig.eye->cullingMask = ~(1u << weaponLayer);
    rig.look = &eyeObject.addComponent<camerarotate>();
    auto& headObject = engine.createObject("Head", &eyeObject.transform());
    headObject.addComponent<engine::Animator>();

    auto& weaponEye = engine.createObject("WeaponCamera", &eyeObject.transform());
    rig.weaponView = &weaponEye.addComponent<engine::Camera>();
    // The weapon view is drawn after the world and clears depth alone: the world's picture stays
    // behind it, and a gun held against a wall is not cut off by the wall.
    rig.weaponView->depth = 1;
    rig.weaponView->clearFlags = engine::CameraClear::DepthOnly;
    rig.weaponView->cullingMask = 1u << weaponLayer;
    rig.weaponView->nearClipPlane = 0.05f;
    rig.weaponView->fieldOfView = 32;
    auto& weaponRoot = engine.createObject("WeaponRoot", &weaponEye.transform());
    weaponRoot.addComponent<engine::Animator>();

    // From here the builders use the rig's root, eye and weapon view, which are set by now; its
    // gun and launcher are still empty.
    auto& gunObject = buildMinigun(engine, weaponRoot.transform(), eyeObject.transform(), rig);
    auto& launcherObject = buildLauncher(engine, weaponRoot.transform(), eyeObject.transform(), rig);
    rig.gun = gunObject.getComponent<minigun>();
    rig.firer = rig.gun->rayfirer->getComponent<raycastfire>();
    rig.launcher = launcherObject.getComponent<RPG>();
    auto& grenadeArm = arm(engine, weaponRoot.transform(), "GrenadeArm", "throwstuff", 0.8f, Vec3{0.25f, -0.5f, 0.3f},
                           Vec3{0.3f, -0.05f, 0.7f});
    auto& meleeArm = arm(engine, weaponRoot.transform(), "MeleeArm", "melee", 0.5f, Vec3{-0.25f, -0.5f, 0.3f},
                         Vec3{-0.05f, -0.12f, 0.8f});
    // Halfway through the swing the grenade leaves the hand, a little above the line of sight.
    grenadeArm.transform().find("Forearm")->gameObject().getComponent<engine::ClipPlayer>()->addEvent(
        "swing", 0.35f, [&engine, eye = engine::Ref<GameObject>(eyeObject), player = engine::Ref<GameObject>(root)] {
            // The clip's event fires long after this function has returned, so it holds references
            // that can be tested instead of bare pointers, and gives up if the eye or the player
            // is gone.
            if (!eye || !player) return;
            auto* selector = player->getComponent<weaponselector>();
            const engine::Transform& from = eye->transform();
            // The tilt is applied on the right of the eye's rotation, so it turns about the eye's
            // own sideways axis and lifts the throw by 8 degrees whichever way the player faces.
            const engine::Quat aim = from.rotation() * engine::angleAxis(-8, engine::axis::right);
            engine.instantiate(*effectTemplates(engine).grenade, from.position() + from.forward() * 0.6f, aim);
            // The stock is counted down as the grenade leaves the hand, not when the throw begins,
            // and stops at zero.
            if (selector && selector->grenade > 0) --selector->grenade;
        });
    for (FirstPersonWeapon* w :
         {static_cast<FirstPersonWeapon*>(rig.gun), static_cast<FirstPersonWeapon*>(rig.launcher)}) {
        // Both weapons share the same two arms, so a throw or a strike looks alike whichever one
        // is held.
        w->grenadethrower = grenadeArm;
        w->meleeweapon = meleeArm;
    }
    // Done after the guns, muzzle effects and arms are in place, since the pass reaches existing
    // children only. A part added under this root later would be drawn by the world camera unless
    // given the layer too.
    setLayerOfTree(weaponRoot, weaponLayer);

    rig.turn = &root.addComponent<playerrotate>();
    rig.selector = &root.addComponent<weaponselector>();
    // The order matters: index 0 is the minigun and 1 the launcher. The wheel's first two pictures
    // follow it, and so does the person bot's reading of the drawn weapon.
    rig.selector->Weapons = {gunObject, launcherObject};
    rig.selector->currentweapon = options.weapon;
    rig.selector->myaudioSource = source(root);
    // Both fields name the same source, so the selector's sounds share one voice.
    rig.selector->myaudio = *rig.selector->myaudioSource;
    rig.selector->switchsound = engine::synth::weaponSwitch();
    rig.selector->uiswitchsound = rig.selector->uiswitchsound2 = engine::synth::click();
    // Without a HUD the rig still works as a body with weapons, but its crosshair, the launcher's
    // ready ring and the wheel's canvas and pictures are left unset.
    if (options.hud) {
        rig.crosshair = &crosshair(engine, *options.hud);
        rig.selector->AIM = *rig.crosshair;
        rig.launcher->readyRing = readyRing(engine, *options.hud);
        auto& wheel = engine.createObject("WeaponWheel", &options.hud->transform());
        wheel.addComponent<engine::RectTransform>().stretchToParent();
        rig.selector->mycanvas = *wheel.getComponent<engine::RectTransform>();
        rig.selector->selectedposition = {0, 0};
        // Slots lie 110 above and below the chosen one and 150 to either side; with slots 128 by
        // 80 that leaves gaps of 30 and 22.
        rig.selector->vertical1 = {0, -110};
        rig.selector->vertical2 = {0, 110};
        rig.selector->horizontal1 = {-150, 0};
        rig.selector->horizontal2 = {150, 0};
        // A slot is the pictures' own shape, so a side view is not squeezed square.
        rig.selector->weaponspriteprefab = std::make_shared<engine::Template>(engine::Template{[](GameObject& slot) {
            slot.addComponent<engine::RectTransform>().sizeDelta = {128, 80};
            slot.addComponent<engine::Image>().preserveAspect = true;
        }});
        // The wheel's pictures; the first two are the weapons this game has,
        // its other slots hold none and say so.
        rig.selector->weaponsprites = {content::minigunIcon(), content::launcherIcon()};
        while (rig.selector->weaponsprites.size() < 33) rig.selector->weaponsprites.push_back(content::emptySlotIcon());
        // Escape that backs out of the wheel leaves the mouse look on.
        for (auto* lock : options.hud->getComponentsInChildren<engine::PointerLock>(true))
            lock->unlockKeyFree = [wheel = engine::Ref<weaponselector>(rig.selector)] {
                // The key is free when the selector is gone or has no use for a cancel. While the
                // wheel would take it, the answer is false, so one press does not also release the
                // mouse.
                return !wheel || !wheel->takesCancel();
            };
    }

    auto& movement = root.addComponent<playercontroller>();
    rig.movement = &movement;
    movement.mycamera = eyeObject;
    // The view that looks and the view that recoil kicks are the same object here, and the weapons
    // are given that eye as well.
    movement.recoilCamera = eyeObject;
    movement.weaponroot = weaponRoot;
    movement.head = headObject;
    // The same four layers the gun's rays ignore are left out, so the player's own body, weapon,
    // shots and shells do not count as surroundings.
    movement.mask = ~(engine::layerBit(playerLayer) | engine::layerBit(weaponLayer) |
                      engine::layerBit(projectileLayer) | engine::layerBit(shellLayer));
    // Two sources let a movement loop and a single sound, such as a landing, play together.
    movement.myAudioSource = source(root);
    movement.myAudioSource2 = source(root);
    movement.walkloop = engine::synth::footstep(0);
    movement.runloop = engine::synth::footstep(1);
    movement.crouchloop = engine::synth::footstep(2);
    movement.climbloop = engine::synth::footstep(3);
    movement.jumpclip = engine::synth::jump();
    movement.landclip = engine::synth::land();
    movement.hurtsounds = {engine::synth::hurt(0), engine::synth::hurt(1), engine::synth::hurt(2)};

    // Activation waits until the wiring above is complete. If the options leave it out, the caller
    // gets a finished but sleeping player and must switch the root on.
    if (options.startActive) root.setActive(true);
    // The player's look settings go on last, to both the turning body and the tilting eye, and
    // apply whether or not the rig was activated.
    applyLookSettings(playSettings(engine), rig.turn, rig.look);
    return rig;
}

} // namespace content
