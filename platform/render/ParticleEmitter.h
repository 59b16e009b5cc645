#pragma once
// A particle system: emit(n) bursts (muzzle smoke, explosions) and an
// optional steady rate, simulated in game time once per frame by the
// RenderWorld, drawn as camera-facing billboards. Headless runs simulate the
// same particles, so counts and lifetimes can be checked in tests.

#include "platform/core/Component.h"
#include "platform/core/Random.h"
#include "platform/render/Color.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace engine {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float lifetime = 1;
    float size = 0.5f;
    Color color = Color::white();
    float rank = 0; // which particles a busy view leaves out first (see ParticleFill.h)
};

class ParticleEmitter : public Component {
public:
    float startLifetime = 1;      // seconds
    float lifetimeRandomness = 0; // 0..1: lifetime varies down by up to this fraction
    float startSpeed = 2;
    float startSize = 0.5f;
    float endSize = -1; // < 0: keeps startSize
    Color startColor = Color::white();
    Color endColor = Color::white().withAlpha(0);
    float spreadAngle = 25; // degrees around the object's forward; 180 emits in every direction
    float shapeRadius = 0;  // particles start anywhere inside this sphere around the emitter
    Vec3 gravity{0};        // world units per second squared
    float rateOverTime = 0; // particles per second while playing
    int maxParticles = 1000;
    bool playOnEnable = false;
    bool looping = true;
    float duration = 1;               // seconds of emission when not looping
    std::shared_ptr<Texture> texture; // billboard picture; null: a soft round dot
    bool additive = false;            // fire and flashes add light; smoke blends

    // Spawns `count` particles at once (up to maxParticles), whether or not
    // the emitter is playing. An emitter on an inactive object spawns none:
    // it would not simulate them.
    void emit(int count);
    void play();
    void stop();  // stops emitting; live particles finish
    void clear(); // removes live particles
    bool isPlaying() const { return playing_; }
    bool isAlive() const { return playing_ || !particles_.empty(); }
    std::size_t particleCount() const { return particles_.size(); }
    // Live particles in world space, for the backend's billboards.
    const std::vector<Particle>& particles() const { return particles_; }

    // Moves and ages the particles by `dt` seconds and emits what the rate asks.
    void simulate(float dt);

    void onEnable() override;
    void onStart() override;
    void onDisable() override;

private:
    void spawnOne();

    // Its own source: effects must not shift the game's random sequence.
    Random random_{0x5eed};
    std::vector<Particle> particles_;
    bool playing_ = false;
    float playTime_ = 0;
    float rateAccumulator_ = 0;
    float lastRank_ = 0;
};

} // namespace engine
