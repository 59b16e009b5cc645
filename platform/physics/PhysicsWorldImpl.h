#pragma once
// Inside of the physics layer: the Bullet objects behind PhysicsWorld.
// Included only by the .cpp files of platform/physics; nothing outside this
// folder may see a Bullet type.

#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

inline btVector3 toBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBt(const btVector3& v) { return {float(v.x()), float(v.y()), float(v.z())}; }
inline btQuaternion toBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBt(const btQuaternion& q) { return Quat{float(q.w()), float(q.x()), float(q.y()), float(q.z())}; }
inline btTransform toBt(const Vec3& p, const Quat& r) { return btTransform(toBt(r), toBt(p)); }

namespace physics_detail {

// One Bullet collision object: a rigid body with the colliders that make its
// shape, or a single collider on its own (static, trigger or character).
struct PhysicsBody {
    enum class Kind { Static, Trigger, Character, Dynamic, Kinematic };

    std::uint64_t id = 0; // never reused, so pair records cannot confuse bodies
    Kind kind = Kind::Static;
    Rigidbody* rigidbody = nullptr;   // set for Dynamic/Kinematic, and for triggers riding a body
    std::vector<Collider*> colliders; // child index -> collider; empty for a shapeless body
    std::vector<ColliderShape> builtShapes;
    std::vector<Vec3> builtScales;
    GameObject* owner = nullptr; // the object whose pose the body follows
    Vec3 offset{0};              // body origin in the owner's space (single shapes with a centre)
    int layer = 0;
    bool onRigidbody = false; // a trigger riding a body counts as moving
    // The colliders' groups and masks put together, as the broad phase has them.
    CollisionGroups group = defaultCollisionGroup;
    CollisionGroups mask = allCollisionGroups;

    std::unique_ptr<btCollisionShape> shape;
    std::vector<std::unique_ptr<btCollisionShape>> childShapes;
    std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshData;
    std::vector<std::vector<int>> meshIndices;
    std::vector<std::vector<btScalar>> meshPoints;
    std::unique_ptr<btCollisionObject> object;

    // The owner's pose as this layer last saw or wrote it: a difference
    // means code moved the object.
    Vec3 lastPosition{0};
    Quat lastRotation{1, 0, 0, 0};
    Vec3 velocityBeforeStep{0};
    // Bullet's damping for the body's drags at the step length they were worked out for.
    float dampedDrag = -1, dampedAngularDrag = -1, dampedStep = -1;
    float linearDamping = 0, angularDamping = 0;

    bool moving() const {
        return kind == Kind::Dynamic || kind == Kind::Kinematic || kind == Kind::Character || onRigidbody;
    }
    bool isTrigger() const { return kind == Kind::Trigger; }
    bool isDynamic() const { return kind == Kind::Dynamic; }
    btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
    Collider* colliderAt(int childIndex) const {
        if (colliders.empty()) return nullptr;
        if (colliders.size() == 1 || childIndex < 0 || childIndex >= int(colliders.size())) return colliders.front();
        return colliders[std::size_t(childIndex)];
    }
};

// A contact closer than this counts as touching; Bullet keeps resting
// contacts a hair apart.
inline constexpr btScalar touchDistance = 1e-3f;

inline PhysicsBody* bodyOf(const btCollisionObject* o) {
    return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

} // namespace physics_detail

struct PhysicsWorld::Impl {
    using Body = physics_detail::PhysicsBody;

    explicit Impl(PhysicsWorld& owner);
    ~Impl();

    PhysicsWorld& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btOverlapFilterCallback> pairFilter; // outlives the world that calls it
    std::unique_ptr<btDiscreteDynamicsWorld> world;

    std::uint32_t layerMatrix[layerCount];
    std::vector<std::unique_ptr<Body>> bodies;
    std::uint64_t nextId = 1;
    std::vector<Ref<Collider>> pendingColliders;
    std::vector<Ref<Rigidbody>> pendingRigidbodies;
    std::vector<Ref<Collider>> withoutShape; // enabled, but nothing to build yet (a mesh not set)
    long lastQuerySyncFrame = -1;
    long stepCount = 0;

    struct PairKey {
        std::uint64_t a, b;
        friend bool operator==(const PairKey&, const PairKey&) = default;
    };
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<std::uint64_t>{}(k.a * 0x9E3779B97F4A7C15ull ^ k.b);
        }
    };
    struct PairState {
        long lastStep = -2; // the last step the two touched
        bool trigger = false;
        Ref<Collider> a, b; // the colliders that touched, for the exit callback
        const Collider* rawA = nullptr;
        const Collider* rawB = nullptr;
    };
    using TouchMap = std::unordered_map<PairKey, PairState, PairHash>;
    TouchMap touching;
    // Records of pairs that parted, reused for pairs that meet, so contacts
    // coming and going do not allocate.
    std::vector<TouchMap::node_type> spareTouchNodes;
    // The pair's record, made (from a spare when there is one) if it is new.
    std::pair<TouchMap::iterator, bool> touchPair(const PairKey& key);

    // One contact callback of a step, gathered before any is delivered.
    struct ContactEvent {
        enum Type { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit } type;
        Ref<Collider> a, b;
        std::size_t firstPoint, pointCount; // in contactPoints, as seen from a
        Vec3 velocityA{0}, velocityB{0};
    };
    // A step's contacts and what the callbacks are handed, kept from step
    // to step so that steady contact does not allocate.
    std::vector<ContactEvent> contactEvents;
    std::vector<ContactPoint> contactPoints;
    Collision collisionSeen;
    std::vector<Ref<Component>> deliveryScratch;

    bool interacts(const Body& a, const Body& b) const;
    // Brings the broad phase's groups and masks up to date with the colliders.
    void refreshFilter(Body& body);
    bool layersMeet(int a, int b) const;

    void processPending();
    Body& makeBody();
    void destroyBody(Body* body);
    void buildShape(Body& body);
    void addToWorld(Body& body);
    void removeFromWorld(Body& body);
    void rebuildRigidbody(Rigidbody& rb);
    void makeStandalone(Collider& c);
    void reshapeStandalone(Body& body);
    void detachCollider(Collider& c);
    void syncBody(Body& body);
    void applyRigidbodySettings(Body& body, float dt);
    void writeBack();
    // The step's contacts become callbacks: gathered first (a manifold at a
    // time, then the pairs that parted), delivered once Bullet is done.
    void dispatchContacts();
    void gatherManifold(btPersistentManifold& m);
    void gatherTriggerExits();
    void deliverCollision(const ContactEvent& e);
    void deliverTrigger(const ContactEvent& e);
};

} // namespace engine
