#include "content/Effects.h"

#include "game/player/Projectile.h"
#include "game/player/explosionForce.h"
#include "game/player/rocket.h"
#include "game/player/shell.h"
#include "game/player/waitAndDestroy.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

// The build function is stored here, not run, so anything it captures has to outlive this call.
// The lambdas below capture by value for that reason.
std::shared_ptr<engine::Template> templateOf(std::function<void(GameObject&)> build) {
    return std::make_shared<engine::Template>(engine::Template{std::move(build)});
}

// A burst: `count` particles over the first tenth of a second after the object appears.
engine::ParticleEmitter& burst(GameObject& on, int count, float lifetime) {
    auto& p = on.addComponent<engine::ParticleEmitter>();
    p.playOnEnable = true;
    p.looping = false;
    p.duration = 0.1f;
    // The rate is worked back from the count: 50 particles in 0.1 s means 500 per second. The
    // particles live on after emission ends, so the object has to last for the duration plus the
    // lifetime if the burst is to play out.
    p.rateOverTime = static_cast<float>(count) / p.duration;
    p.maxParticles = count;
    p.startLifetime = lifetime;
    p.lifetimeRandomness = 0.4f;
    return p;
}

GameObject& child(GameObject& parent, const char* name, const Vec3& at = Vec3{0}) {
    auto& o = parent.engine().createObject(name, &parent.transform());
    o.transform().setLocalPosition(at);
    return o;
}

// A ball that flies under gravity and explodes where it lands or when its time is up.
struct BombShape {
    // Copied as a bare pointer into a build function that runs later, so it must point to text
    // that lasts, such as a string literal.
    const char* part;
    float radius;
    int slices, stacks;
    Color colour;
    float mass, initialForce, lifetime;
};

std::shared_ptr<engine::Template> thrownBomb(const BombShape& shape, std::shared_ptr<engine::Template> explosion) {
    return templateOf([shape, explosion](GameObject& root) {
        engine::MeshRenderer::addPart(root.transform(), shape.part,
                                      engine::Mesh::sphere(shape.radius, shape.slices, shape.stacks),
                                      engine::Material::make(shape.colour));
        root.setLayer(projectileLayer);
        root.addComponent<engine::Rigidbody>().mass = shape.mass;
        root.addComponent<engine::SphereCollider>().radius = shape.radius;
        auto& p = root.addComponent<Projectile>();
        p.damageType = DamageType::Explosion;
        p.initialForce = shape.initialForce;
        p.lifetime = shape.lifetime;
        p.explosion = explosion;
    });
}

void flashLight(GameObject& root, Color color, float intensity, float range, float seconds) {
    auto& o = child(root, "Flash", Vec3{0, 0.5f, 0});
    auto& light = o.addComponent<engine::Light>();
    light.type = engine::LightType::Point;
    light.color = color;
    light.intensity = intensity;
    light.range = range;
    // The timer sits on the light's own object rather than the root, so the flash can end long
    // before the smoke has cleared.
    o.addComponent<waitAndDestroy>().waitTime = seconds;
}

// What an explosion looks like: fireball, smoke, debris and a flash.
void buildExplosionLook(GameObject& root, float scale) {
    // The scale multiplies speeds, sizes and emitter radii, but not counts, lifetimes or gravity.
    // At 0.55 the fireball starts at size 0.88 and speed 2.75, still with 50 particles of 0.9 s.
    auto& fire = burst(child(root, "Fireball"), 50, 0.9f);
    fire.additive = true;
    // Spreads in all directions, so the fireball needs no turn upwards as the smoke and debris do.
    fire.spreadAngle = 180;
    fire.startSpeed = 5 * scale;
    fire.startSize = 1.6f * scale;
    fire.endSize = 4.0f * scale;
    fire.shapeRadius = 0.6f * scale;
    fire.startColor = Color{1.0f, 0.78f, 0.30f, 1};
    fire.endColor = Color{0.85f, 0.20f, 0.05f, 0};

    auto& smoke = burst(child(root, "Smoke", Vec3{0, 0.5f * scale, 0}), 30, 2.8f);
    smoke.spreadAngle = 70;
    smoke.startSpeed = 2.5f * scale;
    smoke.startSize = 1.8f * scale;
    smoke.endSize = 6.0f * scale;
    smoke.shapeRadius = 0.8f * scale;
    // Positive Y, so this pull lifts the smoke as it thins; the debris below gets -14 and falls
    // back.
    smoke.gravity = Vec3{0, 1.2f, 0};
    smoke.startColor = Color{0.22f, 0.21f, 0.20f, 0.85f};
    smoke.endColor = Color{0.45f, 0.44f, 0.42f, 0};
    smoke.gameObject().transform().setLocalEulerAngles(Vec3{-90, 0, 0}); // upwards

    auto& debris = burst(child(root, "Debris"), 20, 1.2f);
    debris.spreadAngle = 60;
    debris.startSpeed = 11 * scale;
    debris.startSize = 0.25f * scale;
    debris.gravity = Vec3{0, -14, 0};
    debris.startColor = Color{0.16f, 0.13f, 0.10f, 1};
    // Ends at 0.6 opacity rather than 0, so debris stays visible to the end of its life instead of
    // fading out like the fire and smoke.
    debris.endColor = Color{0.16f, 0.13f, 0.10f, 0.6f};
    debris.gameObject().transform().setLocalEulerAngles(Vec3{-90, 0, 0});

    flashLight(root, Color{1.0f, 0.65f, 0.3f, 1}, 4, 18 * scale, 0.2f);
}

void buildExplosion(GameObject& root, float scale, float radius, float damage, float power) {
    buildExplosionLook(root, scale);
    // No clip is set on this source, unlike in the fireball template; the sounds are given to the
    // blast component as a set of three.
    root.addComponent<engine::AudioSource>();
    auto& blast = root.addComponent<explosionForce>();
    blast.explodeSounds = {engine::synth::explosion(0), engine::synth::explosion(1), engine::synth::explosion(2)};
    blast.radius = radius;
    blast.damage = damage;
    blast.power = power;
    // Longer than the slowest part of the look: 0.1 s of smoke emission plus a nominal 2.8 s of
    // life makes 2.9 s.
    blast.waitTime = 3.5f;
}

// The body shared by the rockets: a tube with a nose cone, lying along +Z.
void rocketBody(GameObject& root, Color band) {
    const auto metal = engine::Material::make(Color{0.55f, 0.57f, 0.52f, 1});
    engine::MeshRenderer::addPart(root.transform(), "Body", engine::Mesh::cylinder(0.07f, 0.55f), metal, Vec3{0},
                                  Vec3{1}, Vec3{90, 0, 0});
    engine::MeshRenderer::addPart(root.transform(), "Nose", engine::Mesh::cone(0.07f, 0.18f),
                                  engine::Material::make(band), Vec3{0, 0, 0.36f}, Vec3{1}, Vec3{90, 0, 0});
    auto flame = engine::Material::make(Color{1.0f, 0.75f, 0.3f, 1}, true);
    flame->emission = Color{1.0f, 0.6f, 0.2f, 1};
    engine::MeshRenderer::addPart(root.transform(), "Flame", engine::Mesh::cone(0.06f, 0.22f), flame,
                                  Vec3{0, 0, -0.38f}, Vec3{1}, Vec3{-90, 0, 0});

    // The smoke trail, left behind in the world as the rocket flies on.
    auto& trailObject = child(root, "SmokeTrail", Vec3{0, 0, -0.4f});
    trailObject.transform().setLocalEulerAngles(Vec3{0, 180, 0});
    auto& trail = trailObject.addComponent<engine::ParticleEmitter>();
    trail.playOnEnable = true;
    trail.rateOverTime = 45;
    trail.startLifetime = 1.1f;
    trail.lifetimeRandomness = 0.3f;
    trail.startSpeed = 0.15f; // left hanging in the air, not blown back at the shooter
    trail.spreadAngle = 15;
    // Small where it leaves the rocket, so the launch does not fog the player's own view.
    trail.startSize = 0.1f;
    trail.endSize = 0.7f;
    trail.startColor = Color{0.85f, 0.85f, 0.83f, 0.45f};
    trail.endColor = Color{0.6f, 0.6f, 0.6f, 0};
    trail.maxParticles = 200;

    root.setLayer(projectileLayer);
    auto& body = root.addComponent<engine::Rigidbody>();
    body.mass = 1;
    body.drag = 2; // with the thrust, a top speed of about 60 units per second
    body.useGravity = false;
    body.continuousCollision = true;
    root.addComponent<engine::SphereCollider>().radius = 0.14f;
}

// Gravity is passed as a positive downward pull and negated inside. The object's local rotation is
// overwritten, so pass a child, not an object whose rotation matters.
void buildImpact(GameObject& root, Color from, Color to, bool additive, float speed, float gravity) {
    auto& p = burst(root, 14, 0.6f);
    p.additive = additive;
    p.spreadAngle = 50;
    p.startSpeed = speed;
    p.startSize = 0.18f;
    p.endSize = 0.45f;
    p.gravity = Vec3{0, -gravity, 0};
    p.startColor = from;
    p.endColor = to;
    root.transform().setLocalEulerAngles(Vec3{-90, 0, 0}); // the emitter's forward along the surface's up
}

std::shared_ptr<engine::Template> impact(Color from, Color to, bool additive, float speed, float gravity) {
    return templateOf([=](GameObject& root) {
        // The root carries the hit's orientation; the burst sits on a child turned to shoot along its up.
        buildImpact(child(root, "Burst"), from, to, additive, speed, gravity);
        // Covers 0.1 s of emission and a nominal 0.6 s of life, with half a second to spare.
        root.addComponent<waitAndDestroy>().waitTime = 1.2f;
    });
}

EffectTemplates makeTemplates() {
    EffectTemplates t;
    t.explosion = templateOf([](GameObject& root) { buildExplosion(root, 1, 5, 150, 200); });
    t.fireball = templateOf([](GameObject& root) {
        buildExplosionLook(root, 1);
        auto& boom = root.addComponent<engine::AudioSource>();
        boom.setClip(engine::synth::explosion(3));
        boom.playOnAwake = true;
        root.addComponent<waitAndDestroy>().waitTime = 3.5f;
    });
    t.smallExplosion = templateOf([](GameObject& root) { buildExplosion(root, 0.55f, 3, 60, 80); });

    t.rocket = templateOf([explosion = t.explosion](GameObject& root) {
        rocketBody(root, Color{0.75f, 0.62f, 0.20f, 1});
        root.addComponent<rocket>().explosion = explosion;
    });
    t.guidedRocket = templateOf([explosion = t.explosion](GameObject& root) {
        rocketBody(root, Color{0.85f, 0.15f, 0.12f, 1});
        auto& p = root.addComponent<Projectile>();
        p.projectileType = ProjectileType::Seeker;
        p.damageType = DamageType::Explosion;
        p.initialForce = 0; // constant speed, so turning turns the flight
        p.speed = 38;
        p.seekRate = 9; // tight enough to close on an aircraft rather than circle it
        p.lifetime = 8;
        p.explosion = explosion;
    });
    t.clusterBomb = thrownBomb({"Bomb", 0.12f, 8, 6, Color{0.2f, 0.22f, 0.18f, 1}, 0.3f, 90, 4}, t.smallExplosion);
    // Thrown at about 18 units a second from the hand.
    t.grenade = thrownBomb({"Body", 0.07f, 10, 8, Color{0.25f, 0.30f, 0.20f, 1}, 0.4f, 360, 3}, t.smallExplosion);
    t.clusterRocket = templateOf([explosion = t.smallExplosion, bomb = t.clusterBomb](GameObject& root) {
        rocketBody(root, Color{0.25f, 0.45f, 0.85f, 1});
        auto& p = root.addComponent<Projectile>();
        p.projectileType = ProjectileType::ClusterBomb;
        p.damageType = DamageType::Explosion;
        p.initialForce = 0;
        p.speed = 35;
        p.lifetime = 6;
        p.explosion = explosion;
        p.clusterBomb = bomb;
    });

    t.tracer = templateOf([](GameObject& root) {
        auto& line = root.addComponent<engine::LineRenderer>();
        line.startWidth = 0.035f;
        line.endWidth = 0.015f;
        line.startColor = Color{1.0f, 0.92f, 0.55f, 0.95f};
        line.endColor = Color{1.0f, 0.75f, 0.35f, 0.5f};
        root.addComponent<waitAndDestroy>().waitTime = 0.06f;
    });
    t.impactDust = impact(Color{0.62f, 0.57f, 0.48f, 0.9f}, Color{0.55f, 0.52f, 0.46f, 0}, false, 2.5f, 3);
    t.impactSparks = impact(Color{1.0f, 0.85f, 0.4f, 1}, Color{1.0f, 0.4f, 0.1f, 0}, true, 6, 12);
    t.impactSplinters = impact(Color{0.55f, 0.38f, 0.2f, 1}, Color{0.45f, 0.3f, 0.15f, 0}, false, 4, 10);
    t.impactBlood = impact(Color{0.6f, 0.05f, 0.05f, 1}, Color{0.4f, 0.02f, 0.02f, 0}, false, 3, 9);
    t.impactSplash = impact(Color{0.75f, 0.85f, 1.0f, 0.9f}, Color{0.6f, 0.75f, 1.0f, 0}, false, 4, 9);
    t.impactGlass = impact(Color{0.9f, 0.97f, 1.0f, 1}, Color{0.8f, 0.9f, 1.0f, 0}, true, 5, 10);

    t.shell = templateOf([](GameObject& root) {
        auto brass = engine::Material::make(Color{0.85f, 0.66f, 0.25f, 1});
        engine::MeshRenderer::addPart(root.transform(), "Case", engine::Mesh::cylinder(0.012f, 0.05f, 6), brass,
                                      Vec3{0}, Vec3{1}, Vec3{0, 0, 90});
        root.setLayer(shellLayer);
        auto& body = root.addComponent<engine::Rigidbody>();
        body.mass = 0.02f;
        body.angularDrag = 1;
        root.addComponent<engine::BoxCollider>().size = Vec3{0.05f, 0.025f, 0.025f};
        auto& source = root.addComponent<engine::AudioSource>();
        auto& spent = root.addComponent<shell>();
        spent.myAudioSource = source;
        spent.shellsounds = {engine::synth::shell(0), engine::synth::shell(1), engine::synth::shell(2)};
        spent.desiredmask = engine::layerBit(shellLayer);
    });

    t.wreck = templateOf([](GameObject& root) {
        auto charred = engine::Material::make(Color{0.10f, 0.09f, 0.08f, 1});
        engine::MeshRenderer::addPart(root.transform(), "Remains", engine::Mesh::cylinder(0.5f, 0.35f), charred,
                                      Vec3{0, 0.17f, 0});
        auto& smokeObject = child(root, "Smoke", Vec3{0, 0.4f, 0});
        smokeObject.transform().setLocalEulerAngles(Vec3{-90, 0, 0});
        auto& smoke = smokeObject.addComponent<engine::ParticleEmitter>();
        smoke.playOnEnable = true;
        smoke.rateOverTime = 12;
        smoke.startLifetime = 3;
        smoke.startSpeed = 1.4f;
        smoke.spreadAngle = 12;
        smoke.startSize = 0.6f;
        smoke.endSize = 2.6f;
        smoke.startColor = Color{0.12f, 0.12f, 0.12f, 0.8f};
        smoke.endColor = Color{0.35f, 0.35f, 0.35f, 0};
    });
    return t;
}

} // namespace

const EffectTemplates& effectTemplates(engine::Engine& engine) {
    // What flies passes through the player and through its own kind; shells bounce on the world only.
    auto& physics = engine.system<engine::PhysicsWorld>();
    physics.ignoreLayerCollision(playerLayer, projectileLayer);
    physics.ignoreLayerCollision(playerLayer, shellLayer);
    physics.ignoreLayerCollision(projectileLayer, projectileLayer);
    physics.ignoreLayerCollision(projectileLayer, shellLayer);
    physics.ignoreLayerCollision(shellLayer, shellLayer);

    auto& resources = engine.resources();
    if (auto made = resources.get<EffectTemplates>("Effects")) return *made;
    auto made = resources.add("Effects", std::make_shared<EffectTemplates>(makeTemplates()));
    const std::pair<const char*, std::shared_ptr<engine::Template>> named[] = {
        {"Explosion", made->explosion},
        {"SmallExplosion", made->smallExplosion},
        {"Fireball", made->fireball},
        {"Rocket", made->rocket},
        {"GuidedRocket", made->guidedRocket},
        {"ClusterRocket", made->clusterRocket},
        {"ClusterBomb", made->clusterBomb},
        {"Grenade", made->grenade},
        {"Tracer", made->tracer},
        {"ImpactDust", made->impactDust},
        {"ImpactSparks", made->impactSparks},
        {"ImpactSplinters", made->impactSplinters},
        {"ImpactBlood", made->impactBlood},
        {"ImpactSplash", made->impactSplash},
        {"ImpactGlass", made->impactGlass},
        {"Shell", made->shell},
        {"Wreck", made->wreck},
    };
    for (const auto& [name, t] : named) resources.add<engine::Template>(name, t);
    return *made;
}

GameObject& muzzleFlash(engine::Engine& engine, engine::Transform& parent, float size) {
    auto& flash = engine.createObject("Muzzle", &parent);
    auto hot = engine::Material::make(Color{1.0f, 0.85f, 0.45f, 1}, true);
    hot->emission = Color{1.0f, 0.7f, 0.3f, 1};
    engine::MeshRenderer::addPart(flash.transform(), "Cone", engine::Mesh::cone(0.5f * size, 1.4f * size, 6), hot,
                                  Vec3{0, 0, 0.7f * size}, Vec3{1}, Vec3{90, 0, 0});
    for (float roll : {0.0f, 60.0f, 120.0f})
        engine::MeshRenderer::addPart(flash.transform(), "Petal",
                                      engine::Mesh::box(Vec3{1.6f * size, 0.12f * size, 0.05f}), hot, Vec3{0}, Vec3{1},
                                      Vec3{0, 0, roll});
    flash.setActive(false);
    return flash;
}

// No emission rate is set here; the caller gets the emitter back so that it can puff smoke as
// shots are fired.
engine::ParticleEmitter& muzzleSmoke(engine::Engine& engine, engine::Transform& parent) {
    auto& object = engine.createObject("MuzzleSmoke", &parent);
    auto& smoke = object.addComponent<engine::ParticleEmitter>();
    // Drawn by the weapon camera's narrow view, close up: small puffs look big there.
    smoke.startLifetime = 0.5f;
    smoke.startSpeed = 0.5f;
    smoke.spreadAngle = 20;
    smoke.startSize = 0.02f;
    smoke.endSize = 0.09f;
    smoke.startColor = Color{0.8f, 0.8f, 0.8f, 0.35f};
    smoke.endColor = Color{0.7f, 0.7f, 0.7f, 0};
    // With 0.5 s of life, one particle per shot would reach this limit at around 120 shots per
    // second.
    smoke.maxParticles = 60;
    return smoke;
}

} // namespace content
