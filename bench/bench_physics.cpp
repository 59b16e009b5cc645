// Physics frame cost: 1,000 dynamic bodies dropped onto a floor and 10,000
// raycasts per frame, once through the engine (components, colliders, the
// PhysicsWorld system) and once on bare Bullet with the same bodies, the same
// settings and the same rays. Each run simulates the same 600 frames (10 s at
// 60 Hz: falling, piling up, settling), so the two figures compare like for like.
// SideBySide runs both in one loop, frame for frame, and reports the ratio;
// it is the figure to trust on a busy machine.
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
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

Vec3 bodyStart(int i) {
    return {float(i % 10) * 1.5f - 7, 2.0f + float(i / 100) * 1.5f, float((i / 10) % 10) * 1.5f - 7};
}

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

struct EngineScene {
    std::unique_ptr<Engine> engine;
    RayGun* gun = nullptr;

    explicit EngineScene(const std::vector<Ray>& rays) {
        EngineConfig config;
        config.fixedDeltaTime = dt;
        engine = std::make_unique<Engine>(config);
        auto& floor = engine->createObject("Floor");
        floor.transform().setPosition({0, -0.5f, 0});
        floor.addComponent<BoxCollider>().size = {100, 1, 100};
        for (int i = 0; i < bodyCount; ++i) {
            auto& o = engine->createObject("Ball");
            o.transform().setPosition(bodyStart(i));
            o.addComponent<SphereCollider>().radius = 0.5f;
            o.addComponent<Rigidbody>();
        }
        gun = &engine->createObject("Gun").addComponent<RayGun>();
        gun->rays = &rays;
    }
    void frame() { engine->frame(dt); }
};

struct BareScene {
    const std::vector<Ray>& rays;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    btBoxShape floorShape{btVector3(50, 0.5f, 50)};
    btCollisionObject floor;
    btSphereShape ball{0.5f};
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    int hits = 0;

    explicit BareScene(const std::vector<Ray>& r) : rays(r) {
        world.setGravity(btVector3(0, -9.81f, 0));
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        floor.setFriction(friction);
        world.addCollisionObject(&floor, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
        btVector3 inertia;
        ball.calculateLocalInertia(1, inertia);
        for (int i = 0; i < bodyCount; ++i) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &ball, inertia);
            const Vec3 p = bodyStart(i);
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z));
            info.m_friction = friction;
            bodies.push_back(std::make_unique<btRigidBody>(info));
            bodies.back()->setDamping(0, engineAngularDamping());
            world.addRigidBody(bodies.back().get());
        }
    }
    ~BareScene() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&floor);
    }
    void frame() {
        world.stepSimulation(dt, 0, dt);
        for (const Ray& r : rays) {
            const btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
            btCollisionWorld::ClosestRayResultCallback cb(from, to);
            world.rayTest(from, to, cb);
            if (cb.hasHit()) ++hits;
        }
    }
};

template <class Scene>
void SceneFrames(benchmark::State& state) {
    const auto rays = makeRays(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(rays);
        state.ResumeTiming();
        for (int f = 0; f < frames; ++f) scene->frame();
        state.PauseTiming(); // tearing the scene down is not part of a frame
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["s_per_frame"] =
        benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK_TEMPLATE(SceneFrames, EngineScene)
    ->Name("EngineBodiesAndRays")
    ->Arg(0)
    ->Arg(rayCount)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(SceneFrames, BareScene)
    ->Name("BareBulletBodiesAndRays")
    ->Arg(0)
    ->Arg(rayCount)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Both scenes in one loop, frame after frame, so a busy machine slows both
// alike: the ratio is the engine's overhead over bare Bullet.
void SideBySide(benchmark::State& state) {
    const auto rays = makeRays(int(state.range(0)));
    double engineSeconds = 0, bareSeconds = 0;
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        EngineScene mine(rays);
        BareScene bare(rays);
        for (int f = 0; f < frames; ++f) {
            const auto t0 = Clock::now();
            mine.frame();
            const auto t1 = Clock::now();
            bare.frame();
            const auto t2 = Clock::now();
            engineSeconds += std::chrono::duration<double>(t1 - t0).count();
            bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        }
        benchmark::DoNotOptimize(mine.gun->hits + bare.hits);
    }
    const double framesRun = double(state.iterations()) * frames;
    state.counters["engine_ms_per_frame"] = engineSeconds / framesRun * 1000;
    state.counters["bullet_ms_per_frame"] = bareSeconds / framesRun * 1000;
    state.counters["ratio"] = engineSeconds / bareSeconds;
}
BENCHMARK(SideBySide)
    ->Arg(0)
    ->Arg(rayCount)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
