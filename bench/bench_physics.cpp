// Physics frame cost: 1,000 dynamic bodies dropped onto a floor and 10,000
// raycasts per frame, once through the engine (components, colliders, the
// PhysicsWorld system) and once on bare Bullet with the same bodies, the same
// settings and the same rays. Each run simulates the same 600 frames (10 s at
// 60 Hz: falling, piling up, settling), so the two figures compare like for like.
// On a busy machine, compare medians of interleaved runs:
//   bench_physics --benchmark_enable_random_interleaving=true
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr int bodyCount = 1000;
constexpr int rayCount = 10000;
constexpr int frames = 600;
constexpr float dt = 1.0f / 60;
constexpr float friction = 0.6f;

struct Ray {
    Vec3 from, to;
};

Vec3 bodyStart(int i) { return {float(i % 10) * 1.5f - 7, 2.0f + float(i / 100) * 1.5f, float((i / 10) % 10) * 1.5f - 7}; }

std::vector<Ray> makeRays(int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> across(-10, 10);
    std::vector<Ray> rays(static_cast<std::size_t>(count));
    for (auto& r : rays) {
        r.from = {across(rng), 30, across(rng)};
        r.to = r.from + Vec3{across(rng) * 0.2f, -60, across(rng) * 0.2f};
    }
    return rays;
}

// The engine's damping for the default angular drag, so bare Bullet runs the same motion.
float engineAngularDamping() { return 1.0f - std::pow(1.0f / (1.0f + dt * 0.05f), 1.0f / dt); }

struct RayGun : Component {
    const std::vector<Ray>* rays = nullptr;
    int hits = 0;
    void onUpdate() override {
        auto& physics = engine().system<PhysicsWorld>();
        for (const Ray& r : *rays)
            if (physics.raycast(r.from, r.to - r.from, glm::length(r.to - r.from))) ++hits;
    }
};

void EngineBodiesAndRays(benchmark::State& state) {
    const auto rays = makeRays(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        EngineConfig config;
        config.fixedDeltaTime = dt;
        auto owned = std::make_unique<Engine>(config);
        Engine& engine = *owned;
        auto& floor = engine.createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < bodyCount; ++i) {
            auto& o = engine.createObject("Ball");
            o.transform().setPosition(bodyStart(i));
            o.addComponent<SphereCollider>().radius = 0.5f;
            o.addComponent<Rigidbody>();
        }
        auto& gun = engine.createObject("Gun").addComponent<RayGun>();
        gun.rays = &rays;
        state.ResumeTiming();
        for (int f = 0; f < frames; ++f) engine.frame(dt);
        benchmark::DoNotOptimize(gun.hits);
        state.PauseTiming(); // tearing the scene down is not part of a frame
        owned.reset();
        state.ResumeTiming();
    }
    state.counters["s_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(EngineBodiesAndRays)->Arg(0)->Arg(rayCount)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BareBulletBodiesAndRays(benchmark::State& state) {
    const auto rays = makeRays(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        btBoxShape floorShape(btVector3(50, 0.5f, 50));
        btCollisionObject floor;
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setFriction(friction);
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        btSphereShape ball(0.5f);
        btVector3 inertia;
        ball.calculateLocalInertia(1, inertia);
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (int i = 0; i < bodyCount; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
            const Vec3 p = bodyStart(i);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_friction = friction;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setDamping(0, engineAngularDamping());
            world.addRigidBody(bodies.back().get());
        }
        int hits = 0;
        state.ResumeTiming();
        for (int f = 0; f < frames; ++f) {
            world.stepSimulation(dt, 0, dt);
            for (const Ray& r : rays) {
                const btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                if (cb.hasHit()) ++hits;
            }
        }
        benchmark::DoNotOptimize(hits);
        state.PauseTiming();
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
        state.ResumeTiming();
    }
    state.counters["s_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BareBulletBodiesAndRays)->Arg(0)->Arg(rayCount)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
