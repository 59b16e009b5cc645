#include "content/LevelTargets.h"

#include "content/Effects.h"
#include "content/PlayerRig.h"
#include "content/Scenery.h"
#include "game/enemies/AIController.h"
#include "game/enemies/CameraShake.h"
#include "game/enemies/DamageSmoke.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneBomb.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/enemies/PlaneCollision.h"
#include "game/enemies/RotateObjectC.h"
#include "game/enemies/SelfDestruct.h"
#include "game/enemies/vTranslateObject.h"
#include "game/play/GameManager.h"
#include "game/player/explosive.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ComponentCall.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/anim/WaypointFollower.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <memory>

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Vec3;

const Color soldierKhaki{0.46f, 0.42f, 0.30f, 1};

// One material, made on the first call and shared by all the wrecks.
std::shared_ptr<Material> burnt() {
    static const auto material = Material::make(Color{0.11f, 0.10f, 0.09f, 1}, false, "burnt");
    return material;
}

void burnAll(GameObject& object) {
    for (MeshRenderer* part : object.getComponentsInChildren<MeshRenderer>(true)) part->setMaterial(burnt());
}

void addTemplate(engine::Engine& engine, const char* name, std::function<void(GameObject&)> build) {
    engine.resources().add<engine::Template>(name,
                                             std::make_shared<engine::Template>(engine::Template{std::move(build)}));
}

// A source that plays `clip` from the moment its object appears.
engine::AudioSource& soundOnAppear(GameObject& on, std::shared_ptr<engine::AudioClip> clip, bool loop = false) {
    auto& source = on.addComponent<engine::AudioSource>();
    source.setClip(std::move(clip));
    source.setLoop(loop);
    source.playOnAwake = true;
    return source;
}

// Dark smoke rising from a target below half its health, from `at` on it.
void damageSmoke(GameObject& target, const Vec3& at, float size) {
    auto& vent = target.engine().createObject("DamageSmoke", &target.transform());
    vent.transform().setLocalPosition(at);
    vent.transform().setLocalEulerAngles(Vec3{-90, 0, 0}); // the emitter's forward points up
    auto& smoke = vent.addComponent<engine::ParticleEmitter>();
    smoke.rateOverTime = 14;
    smoke.startLifetime = 1.8f;
    smoke.lifetimeRandomness = 0.3f;
    smoke.startSpeed = 1.6f;
    smoke.spreadAngle = 20;
    smoke.shapeRadius = 0.3f * size;
    smoke.startSize = 0.6f * size;
    smoke.endSize = 2.2f * size;
    smoke.startColor = Color{0.16f, 0.15f, 0.14f, 0.7f};
    smoke.endColor = Color{0.35f, 0.34f, 0.33f, 0};
    smoke.maxParticles = 60;
    target.addComponent<DamageSmoke>().smoke = smoke;
}

void buildBomb(GameObject& root) {
    auto& t = root.transform();
    const auto casing = Material::make(Color{0.20f, 0.22f, 0.20f, 1});
    // The 90 degree turn lays the casing along z, which puts the fins, at z -0.55 or half its 1.1
    // length, at the tail end.
    MeshRenderer::addPart(t, "Casing", Mesh::cylinder(0.22f, 1.1f), casing, Vec3{0}, Vec3{1}, Vec3{90, 0, 0});
    MeshRenderer::addPart(t, "Fins", Mesh::box(Vec3{0.6f, 0.05f, 0.25f}), casing, Vec3{0, 0, -0.55f});
    root.addComponent<engine::SphereCollider>().radius = 0.3f;
    root.addComponent<engine::Rigidbody>().mass = 50;
    root.addComponent<PlaneBomb>().explosion = blastTemplate;
    soundOnAppear(root, engine::synth::bombWhistle());
}

// A tracer from the rifle and its muzzle flash.
void buildShot(GameObject& root) {
    // The tracer is given no collider: the player's damage comes from the attackEvent handler in
    // soldierTarget. At speed 90 for 0.5 seconds it covers about 45 units before it is removed.
    MeshRenderer::addPart(root.transform(), "Tracer", Mesh::box(Vec3{0.04f, 0.04f, 1.2f}),
                          Material::make(Color{1.0f, 0.85f, 0.4f, 1}, true));
    root.addComponent<vTranslateObject>().speed = 90;
    root.addComponent<SelfDestruct>().selfdestruct_in = 0.5f;
    // The flash is a child with its own, much shorter life, so it vanishes after 0.06 seconds
    // while the tracer flies on.
    auto& flash = MeshRenderer::addPart(root.transform(), "Flash", Mesh::sphere(0.12f, 8, 6),
                                        Material::make(Color{1.0f, 0.9f, 0.5f, 1}, true));
    flash.gameObject().addComponent<SelfDestruct>().selfdestruct_in = 0.06f;
    soundOnAppear(root, engine::synth::shot(5));
}

// A soldier's eyes: a trigger volume round it that tells its controller
// when the player comes into view.
class SoldierSensor : public engine::Component {
public:
    engine::Ref<AIController> controller;

    void onTriggerEnter(engine::Collider& other) override {
        // The tag test keeps other colliders, such as those of fellow soldiers or tanks, from
        // being passed on as the one to chase.
        if (controller && other.gameObject().compareTag("Player")) controller->PassTransform(other.transform());
    }
};

} // namespace

void registerTargetTemplates(engine::Engine& engine) {
    effectTemplates(engine); // the fireball the targets leave, registered by name
    addTemplate(engine, bombTemplate, buildBomb);
    addTemplate(engine, soldierShotTemplate, buildShot);
}

void addCameraShake(engine::Engine& engine, GameObject& camera) {
    auto& object = engine.createObject("CameraShake");
    // Inactive while camTransform is set, so the shake does not start without its camera.
    object.setActive(false);
    object.addComponent<CameraShake>().camTransform = camera;
    object.setActive(true);
}

GameObject& bomberTarget(engine::Transform* parent, engine::Engine& engine, const std::vector<Vec3>& circuit,
                         float speed, Color color) {
    auto& plane = aircraft(parent, engine, "Bomber", circuit.front(), 0, color);
    plane.setActive(false); // wired whole before anything starts
    plane.setTag("Enemy");
    plane.addComponent<EnemyStats>().Name = "Bomber";
    auto& hull = plane.addComponent<engine::BoxCollider>();
    hull.size = Vec3{9, 1.4f, 8};
    auto& body = plane.addComponent<engine::Rigidbody>();
    body.isKinematic = true; // flown by its path until it is shot down
    body.useGravity = false;
    body.mass = 5;
    auto& spin = plane.addComponent<RotateObjectC>();
    spin.rotateX = 12;
    spin.rotateY = 0;
    spin.rotateZ = 140;
    spin.setEnabled(false);
    plane.addComponent<PlaneCollision>().explosion = blastTemplate;
    damageSmoke(plane, Vec3{0, 0.5f, -1.5f}, 1);

    auto& bay = engine.createObject("BombBay", &plane.transform());
    bay.transform().setLocalPosition(Vec3{0, -1.6f, 0});
    auto& control = plane.addComponent<PlaneCntrl>();
    control.explosion = blastTemplate;
    control.destroyedMat = burnt();
    control.meshRend = plane.transform().find("Fuselage")->gameObject().getComponent<MeshRenderer>();
    control.missilePos = bay;
    control.missilePrefab = bombTemplate;
    soundOnAppear(plane, engine::synth::engineLoop(), true);
    control.onDestroyed.add([wreck = engine::Ref<GameObject>(plane)] {
        if (!wreck) return;
        burnAll(*wreck);
        if (auto* drone = wreck->getComponent<engine::AudioSource>()) drone->stop(); // the engines die with it
        wreck->setTag("Untagged");                                                   // off the radar
        wreck->engine().destroy(*wreck, wreckSeconds);
    });

    auto& path = plane.addComponent<engine::WaypointFollower>();
    path.points = circuit;
    path.speed = speed;
    path.turnSpeed = 120;
    // Captures one Ref only, so raising the event copies no heap state.
    path.reachedPoint().connect([control = engine::Ref<PlaneCntrl>(control)](std::size_t index) {
        if (!control) return;
        auto* route = control->gameObject().getComponent<engine::WaypointFollower>();
        if (!route) return;
        const std::size_t count = route->pointCount();
        std::size_t overBase = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (route->point(i).z < route->point(overBase).z) overBase = i;
        // The run-in is the last quarter of the lap before the base: long
        // enough for the player to see the warning and turn to the bomber.
        // A bomber that appears less than two legs short of the base is let
        // through unannounced rather than warned a moment before its bomb.
        const std::size_t toBase = (overBase + count - index) % count;
        const std::size_t runIn = std::max<std::size_t>(count / 4, 1);
        // No run begins before the player can act: through a cut scene and
        // behind the mission card the bombers only fly (a field with no
        // level clock lets them run at once).
        const bool clockRuns = !GameManager::ins || !GameManager::ins->timeStop;
        if (clockRuns && toBase >= std::min<std::size_t>(2, runIn) && toBase <= runIn) control->BeginBombingRun();
        // A bomber that comes over the base unannounced (it started there) holds its bomb.
        if (index == overBase && control->onBombingRun()) control->DeployMissile();
        else if (index == (overBase + count / 2) % count) control->Reset();
    });
    plane.setActive(true);
    return plane;
}

// A target that a box stands for: the "Enemy" tag, its box and its health.
EnemyStats& boxTarget(GameObject& object, const char* name, float health, const Vec3& size, const Vec3& centre) {
    object.setTag("Enemy");
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = size;
    box.center = centre;
    auto& stats = object.addComponent<EnemyStats>();
    stats.Name = name;
    // Both are set together so that the target starts at full health.
    stats.Health = stats.MaxHealth = health;
    return stats;
}

GameObject& tankTarget(engine::Transform* parent, engine::Engine& engine, const Vec3& position, float headingDegrees,
                       Color color) {
    auto& object = tank(parent, engine, "Tank", position, headingDegrees, color);
    auto& stats = boxTarget(object, "Tank", 150, Vec3{3.2f, 1.9f, 3.9f}, Vec3{0, 0.95f, 0});
    damageSmoke(object, Vec3{0, 1.9f, -0.6f}, 1);
    stats.Died.connect([tankRef = engine::Ref<GameObject>(object)] {
        if (!tankRef) return;
        const Vec3 at = tankRef->transform().position() + Vec3{0, 1.5f, 0};
        tankRef->engine().instantiate(blastTemplate, at, engine::identityRotation());
        burnAll(*tankRef); // the hulk stays where it stood
        tankRef->setTag("Untagged");
    });
    return object;
}

GameObject& barrelTarget(engine::Transform* parent, engine::Engine& engine, const Vec3& position) {
    auto& object = barrel(parent, engine, "FuelBarrel", position);
    boxTarget(object, "FuelBarrel", 40, Vec3{0.95f, 1.2f, 0.95f}, Vec3{0, 0.6f, 0});
    // The explosion, the wreck and the push are the explosive prop's.
    auto& prop = object.addComponent<explosive>();
    // The prop takes the effect templates themselves, not their names. No Died handler is added
    // here, so a change to how barrels blow up belongs in the prop.
    prop.explosion = effectTemplates(engine).explosion;
    prop.spawnobject = effectTemplates(engine).wreck;
    return object;
}

GameObject& soldierTarget(engine::Transform* parent, engine::Engine& engine, const Vec3& position, float headingDegrees,
                          bool foolHardy) {
    auto& object = soldier(parent, engine, "Soldier", position, headingDegrees, soldierKhaki);
    object.setActive(false);
    object.setTag("Enemy");
    auto& stats = object.addComponent<EnemyStats>();
    stats.Name = "Soldier";
    stats.Health = stats.MaxHealth = 60;
    auto& capsule = object.addComponent<engine::CapsuleCollider>();
    capsule.radius = 0.35f;
    capsule.height = 1.8f;
    capsule.center = Vec3{0, 0.9f, 0};
    object.addComponent<engine::Rigidbody>().isKinematic = true; // the agent walks it
    auto& agent = object.addComponent<engine::NavMeshAgent>();
    agent.stoppingDistance = 9; // shoots from range
    agent.angularSpeed = 360;

    auto& muzzle = engine.createObject("Muzzle", &object.transform());
    muzzle.transform().setLocalPosition(Vec3{0.18f, 1.25f, 0.95f});
    auto& ai = object.addComponent<AIController>();
    ai.foolHardy = foolHardy;
    ai.attackPoint = muzzle;
    ai.attackPrefab = soldierShotTemplate;
    ai.attackDelay = 1.2f;
    ai.runSpeed = 3.5f;
    ai.attackEvent.add([] {
        if (GameManager::ins && GameManager::ins->player)
            GameManager::ins->player->sendMessage("Damage", soldierShotDamage, engine::MessageScope::Self,
                                                  engine::Receiver::NotRequired);
    });

    auto& sensor = engine.createObject("Sensor", &object.transform());
    auto& sight = sensor.addComponent<engine::SphereCollider>();
    sight.radius = soldierSightRange;
    sight.isTrigger = true;
    sight.collisionMask = playerCollisionGroup; // it looks for the player alone
    sensor.addComponent<SoldierSensor>().controller = ai;

    // The "attack" pulse plays the shot, whose hit moment fires the rifle.
    auto& clips = object.addComponent<engine::ClipPlayer>();
    clips.playAutomatically = false;
    clips.addClip(std::make_shared<engine::AnimationClip>(engine::AnimationClip{"Shoot", 0.4f}));
    clips.addEvent("Shoot", 0.1f, engine::callOn(ai, &AIController::OnAttack));
    auto& anim = object.addComponent<engine::Animator>();
    anim.clipRules = {{"attack", "Shoot", true}};

    stats.Died.connect([soldierRef = engine::Ref<GameObject>(object)] {
        if (!soldierRef) return;
        soldierRef->engine().instantiate(blastTemplate, soldierRef->transform().position() + Vec3{0, 0.9f, 0},
                                         engine::identityRotation());
        soldierRef->engine().destroy(*soldierRef);
    });
    object.setActive(true);
    return object;
}

} // namespace content
