// Headless frame cost of a level's enemies: bombers on waypoint circuits over
// a base, opening their bays once a lap and dropping bombs through real
// physics, and 200 soldiers patrolling a navigation mesh, at 100, 1,000 and
// 10,000 bombers, so the growth with the number of aircraft shows.
//
// EnemiesBesideBareBullet runs the same field frame after frame beside its
// twin on bare Bullet: the same static boxes, kinematic bombers flown round
// their circuits and soldiers' capsules with their 24 m sight spheres, on
// Bullet's own groups and masks, stepped at the same rate (no bombs, no
// navigation, no game code). The twin is set up as the engine's physics is
// (tuned: sights that look only for a player, a broad phase that predicts
// motion) or as it was before (sights that meet everything, no prediction).
#include "content/LevelTargets.h"
#include "content/Scenery.h"
#include "game/enemies/CameraShake.h"
#include "game/enemies/PlaneBomb.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

using namespace engine;

namespace {

constexpr int soldierCount = 200;
constexpr float frameSeconds = 1.0f / 60;

std::vector<Vec3> circuit(int i) {
    // Rings of circuits stacked in height, a few bombers to a ring, as a
    // sky full of them would be spread out.
    const float radius = 20.0f + static_cast<float>(i % 40) * 5;
    const float height = 25.0f + static_cast<float>((i / 40) % 50) * 5;
    const float start = static_cast<float>(i) * 0.61f;
    std::vector<Vec3> points;
    for (int k = 0; k < 16; ++k) {
        const float a = start + static_cast<float>(k) * 6.2832f / 16;
        points.push_back(Vec3{std::cos(a) * radius, height, std::sin(a) * radius});
    }
    return points;
}

void buildField(Engine& engine, int aircraft, int soldiers = soldierCount) {
    content::registerTargetTemplates(engine);
    content::ground(engine, 400, Color{0.3f, 0.45f, 0.25f, 1});
    content::walkableField(engine, Vec3{0}, 160, 160);
    auto& nav = engine.system<NavMesh>();
    nav.settings.layers = allLayers & ~layerBit(content::solidGroundLayer);
    nav.settings.cellSize = 0.7f;
    for (int i = 0; i < 12; ++i)
        content::building(nullptr, engine, "Block", Vec3{-55.0f + i * 10, 0, 20.0f + (i % 3) * 15}, Vec3{4, 3, 4},
                          Color{0.5f, 0.5f, 0.5f, 1});
    nav.bake();
    auto& camera = engine.createObject("Camera");
    content::addCameraShake(engine, camera);
    for (int i = 0; i < aircraft; ++i)
        content::bomberTarget(nullptr, engine, circuit(i), 12, Color{0.4f, 0.4f, 0.45f, 1});
    for (int i = 0; i < soldiers; ++i) {
        const Vec3 at{-70.0f + static_cast<float>(i % 20) * 7, 0, -70.0f + static_cast<float>(i / 20) * 14};
        content::soldierTarget(nullptr, engine, at, 0, false);
    }
}

void EnemiesFrame(benchmark::State& state) {
    const int aircraft = static_cast<int>(state.range(0));
    Engine engine(EngineConfig{.seed = 7});
    buildField(engine, aircraft);
    // Warm-up: bodies built, first paths planned, the first laps begun.
    for (int i = 0; i < 240; ++i) engine.frame(frameSeconds);

    for (auto _ : state) engine.frame(frameSeconds);
    state.counters["bombs_falling"] = static_cast<double>(engine.findObjectsOfType<PlaneBomb>().size());
    state.counters["bodies"] = static_cast<double>(engine.system<PhysicsWorld>().bodyCount());
}
// The enemies' bodies on bare Bullet, moved as the game moves them.
class BareField {
public:
    BareField(int aircraft, int soldiers, bool tuned) {
        if (tuned) broadphase_.setVelocityPrediction(0.5f);
        world_.setGravity(btVector3(0, -9.81f, 0));
        world_.setForceUpdateAllAabbs(false);
        addStatic(btVector3(200, 0.5f, 200), btVector3(0, -0.5f, 0)); // the ground
        addStatic(btVector3(80, 0.5f, 80), btVector3(0, -0.5f, 0));   // the walkable field
        for (int i = 0; i < 12; ++i)
            addStatic(btVector3(2, 1.5f, 2), btVector3(-55.0f + i * 10, 1.5f, 20.0f + (i % 3) * 15));
        for (int i = 0; i < aircraft; ++i) {
            const std::vector<Vec3> points = circuit(i);
            const float radius = std::sqrt(points[0].x * points[0].x + points[0].z * points[0].z);
            planes_.push_back({kinematic(hull_, points[0]), radius, points[0].y, static_cast<float>(i) * 0.61f});
        }
        const int sightMask = tuned ? playerGroup : btBroadphaseProxy::AllFilter;
        for (int i = 0; i < soldiers; ++i) {
            const Vec3 at{-70.0f + static_cast<float>(i % 20) * 7, 0, -70.0f + static_cast<float>(i / 20) * 14};
            auto* body = kinematic(capsule_, at + Vec3{0, 0.9f, 0});
            auto sight = std::make_unique<btCollisionObject>();
            sight->setCollisionShape(&sight_);
            sight->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
            sight->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
            sight->forceActivationState(DISABLE_DEACTIVATION);
            world_.addCollisionObject(sight.get(), btBroadphaseProxy::SensorTrigger, sightMask);
            soldiers_.push_back({body, sight.get(), at, static_cast<float>(i)});
            objects_.push_back(std::move(sight));
        }
    }
    ~BareField() {
        for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
            world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
    }

    void frame() {
        time_ += frameSeconds;
        for (const Plane& p : planes_) {
            const float a = p.start + time_ * 12 / p.radius; // 12 m/s round the circuit
            move(*p.body, Vec3{std::cos(a) * p.radius, p.height, std::sin(a) * p.radius});
        }
        for (const Soldier& s : soldiers_) {
            const float a = s.phase + time_ * 0.4f; // a slow patrol round a 3 m circle
            const Vec3 at = s.home + Vec3{std::cos(a) * 3, 0, std::sin(a) * 3};
            move(*s.body, at + Vec3{0, 0.9f, 0});
            move(*s.sight, at);
        }
        world_.stepSimulation(frameSeconds, 1, 1.0f / 50);
        // What the engine hands on as trigger contacts: sights touching something.
        auto& dispatcher = dispatcher_;
        for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0 &&
                (m->getBody0()->getCollisionShape() == &sight_ || m->getBody1()->getCollisionShape() == &sight_))
                ++sightContacts_;
        }
    }
    long sightContacts() const { return sightContacts_; }
    int pairs() { return world_.getPairCache()->getNumOverlappingPairs(); }

private:
    static constexpr int playerGroup = 1 << 6;
    struct Plane {
        btCollisionObject* body;
        float radius, height, start;
    };
    struct Soldier {
        btCollisionObject* body;
        btCollisionObject* sight;
        Vec3 home;
        float phase;
    };

    void addStatic(const btVector3& halfSize, const btVector3& at) {
        auto shape = std::make_unique<btBoxShape>(halfSize);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape.get());
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world_.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        shapes_.push_back(std::move(shape));
        objects_.push_back(std::move(o));
    }
    btCollisionObject* kinematic(btCollisionShape& shape, const Vec3& at) {
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, &shape);
        info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        auto body = std::make_unique<btRigidBody>(info);
        body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setActivationState(DISABLE_DEACTIVATION);
        world_.addRigidBody(body.get());
        auto* raw = body.get();
        objects_.push_back(std::move(body));
        return raw;
    }
    static void move(btCollisionObject& o, const Vec3& at) {
        btTransform t(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z));
        if (auto* body = btRigidBody::upcast(&o); body && body->getMotionState())
            body->getMotionState()->setWorldTransform(t);
        o.setWorldTransform(t);
        o.setInterpolationWorldTransform(t);
    }

    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape hull_{btVector3(4.5f, 0.7f, 4)};
    btCapsuleShape capsule_{0.35f, 1.1f};
    btSphereShape sight_{content::soldierSightRange};
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> objects_;
    std::vector<Plane> planes_;
    std::vector<Soldier> soldiers_;
    float time_ = 0;
    long sightContacts_ = 0;
};

// The game's field and its bare twin in one loop, frame after frame, so a
// busy machine slows both alike.
void EnemiesBesideBareBullet(benchmark::State& state) {
    const int aircraft = static_cast<int>(state.range(0));
    const bool tuned = state.range(1) != 0;
    Engine engine(EngineConfig{.seed = 7});
    buildField(engine, aircraft);
    BareField bare(aircraft, soldierCount, tuned);
    for (int i = 0; i < 240; ++i) engine.frame(frameSeconds), bare.frame();
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0, bareSeconds = 0;
    long frames = 0;
    const long contactsBefore = bare.sightContacts();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engine.frame(frameSeconds);
        const auto t1 = Clock::now();
        bare.frame();
        const auto t2 = Clock::now();
        engineSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        ++frames;
    }
    state.counters["engine_ms"] = engineSeconds / static_cast<double>(frames) * 1000;
    state.counters["bullet_ms"] = bareSeconds / static_cast<double>(frames) * 1000;
    state.counters["bullet_pairs"] = bare.pairs();
    state.counters["bullet_sight_contacts"] =
        static_cast<double>(bare.sightContacts() - contactsBefore) / static_cast<double>(frames);
}
BENCHMARK(EnemiesBesideBareBullet)
    ->ArgsProduct({{100, 1000, 10000}, {1, 0}})
    ->ArgNames({"aircraft", "tuned"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);

// The two halves on their own: bombers only, then soldiers only.
void EnemiesFrameSplit(benchmark::State& state) {
    Engine engine(EngineConfig{.seed = 7});
    buildField(engine, static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    for (int i = 0; i < 240; ++i) engine.frame(frameSeconds);
    for (auto _ : state) engine.frame(frameSeconds);
}
BENCHMARK(EnemiesFrameSplit)->Args({1000, 0})->Args({0, soldierCount})->Unit(benchmark::kMillisecond);
BENCHMARK(EnemiesFrame)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->MinTime(2);

} // namespace
BENCHMARK_MAIN();
