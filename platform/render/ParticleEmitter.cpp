/*
 * Spawns, moves and retires short-lived particles held in one vector. Bursts and the steady rate
 * both pass through emit, which enforces the cap and calls spawnOne for each particle. simulate
 * emits first, then ages the whole vector and erases what has expired, so a particle born from the
 * rate takes its first step in the same call.
 */
#include "platform/render/ParticleEmitter.h"

#include "platform/core/Engine.h"
#include "platform/render/ParticleFill.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleEmitter::emit(int count) {
    if (!isActiveAndEnabled()) return;
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawnOne();
}

void ParticleEmitter::play() {
    playing_ = true;
    playTime_ = 0;
    rateAccumulator_ = 0;
}

void ParticleEmitter::stop() { playing_ = false; }

void ParticleEmitter::clear() { particles_.clear(); }

void ParticleEmitter::spawnOne() {
    const Transform& t = transform();
    // A direction inside the cone of `spreadAngle` around the forward axis.
    const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
    // Drawing the cosine evenly, not the angle, spreads directions evenly over the cone's cap
    // instead of bunching them at the axis. At 180 degrees it runs from 1 to -1, the whole sphere.
    const float cosTheta = 1 - random_.value() * (1 - std::cos(spread));
    const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    const float phi = random_.range(0.0f, 6.2831853f);
    const Vec3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
    Particle p;
    p.position = t.position();
    if (shapeRadius > 0) p.position += random_.insideUnitSphere() * shapeRadius;
    p.velocity = t.rotation() * local * startSpeed;
    p.lifetime = startLifetime * (1 - std::clamp(lifetimeRandomness, 0.0f, 1.0f) * random_.value());
    p.size = startSize;
    p.color = startColor;
    p.rank = lastRank_ = particle_fill::nextRank(lastRank_);
    particles_.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
    if (playing_) {
        playTime_ += dt;
        if (rateOverTime > 0) {
            rateAccumulator_ += dt * rateOverTime;
            const int due = static_cast<int>(rateAccumulator_);
            // Only whole particles are due and the fraction carries over: at 50 per second and
            // 0.016 s frames the sum goes 0.8, then 1.6, which emits one and keeps 0.6. Particles
            // refused by the cap are subtracted too, so no backlog builds up.
            rateAccumulator_ -= static_cast<float>(due);
            emit(due);
        }
        if (!looping && playTime_ >= duration) playing_ = false;
    }
    const float end = endSize < 0 ? startSize : endSize;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
        p.size = startSize + (end - startSize) * t;
        p.color = Color::lerp(startColor, endColor, t);
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleEmitter::onEnable() {
    engine().system<RenderWorld>().add(*this);
    if (playOnEnable) play();
}

void ParticleEmitter::onStart() {
    // Scene data sets playOnEnable after the component was added (and enabled).
    if (playOnEnable && !playing_) play();
}

void ParticleEmitter::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
    playing_ = false;
    particles_.clear();
}

} // namespace engine
