/*
 * Keeps a Bullet dynamics world in step with the engine's colliders and rigid bodies. Enabling a
 * component only queues it; processPending turns the queues into bodies, grouping solid colliders
 * under their nearest live Rigidbody and giving triggers, controllers and lone colliders a body
 * each. A fixed step syncs from the transforms, applies forces and settings, steps Bullet, writes
 * dynamic poses back and then dispatches contacts. The pose, shapes and scales cached on each body
 * show what code changed since the last sync. prepareForQuery runs the same sync outside a step.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace engine {

using physics_detail::bodyOf;
using Body = physics_detail::PhysicsBody;

namespace {

// The rules that hold whatever the layers say, shared by the broad-phase filter and interacts.
// With group 1, mask 2 against group 2, mask 4 the result is false, because 1 & 4 is 0 even though
// the other direction matches.
bool structurallyMeet(const Body& a, const Body& b) {
    if (a.colliders.empty() || b.colliders.empty()) return false;
    if (!groupsMeet(a.group, a.mask, b.group, b.mask)) return false;
    if (!a.moving() && !b.moving()) return false;
    if (a.isTrigger() && b.isTrigger()) return false;
    // A trigger riding on a Rigidbody carries that Rigidbody in its own body record, so this keeps
    // it from reporting the very body it is attached to.
    if (a.rigidbody && a.rigidbody == b.rigidbody) return false;
    return true;
}

// Leaves the layer matrix out on purpose: Bullet keeps a pair once it is made and does not ask
// again, so a layer test here would go stale when a layer changes. Dispatcher tests layers each
// step instead.
class PairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Body* a = bodyOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Body* b = bodyOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && structurallyMeet(*a, *b);
    }
};

// Runs the layer matrix (and what can change without re-adding a body) on
// every pair every step, and clears what a pair that no longer meets left
// behind, so a layer change takes effect at once.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld::Impl& impl)
        : btCollisionDispatcher(configuration), impl_(impl) {
        setNearCallback(&Dispatcher::nearCallback);
    }

private:
    // Bullet stores a plain function pointer, hence static. The downcast holds because this
    // callback is installed only by the Dispatcher constructor, on itself.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto& self = static_cast<Dispatcher&>(dispatcher);
        const Body* a = bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        const Body* b = bodyOf(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        if (a && b && self.impl_.interacts(*a, *b)) {
            btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
            return;
        }
        // A pair's algorithm keeps its manifolds from step to step, so skipping the narrow phase
        // alone would leave old contacts in place. Emptied manifolds are passed over by
        // gatherManifold, and a trigger pair then gets its exit.
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
    }
    PhysicsWorld::Impl& impl_;
};

bool isController(const Collider& c) { return dynamic_cast<const CharacterController*>(&c) != nullptr; }

// The registered body of a collider: the nearest enabled one up the hierarchy.
Rigidbody* liveRigidbodyOf(const Collider& c) {
    // Starts at the collider's own object. A disabled Rigidbody is passed over and the search goes
    // on upwards, so a collider below it can join an ancestor's body; null means it stands alone.
    for (const Transform* t = &c.transform(); t; t = t->parent())
        for (Rigidbody* rb : t->gameObject().getComponents<Rigidbody>())
            if (rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// Mirrored scales turn positive and flat ones are raised to 1e-4 on each axis, so (-2, 0, 1)
// becomes (2, 0.0001, 1) and no primitive shape collapses.
Vec3 absScale(const Vec3& s) { return glm::max(glm::abs(s), Vec3{1e-4f}); }

} // namespace

// ---------------------------------------------------------------------------

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
    auto tree = std::make_unique<btDbvtBroadphase>();
    // A moving body's box in the tree is stretched half its size ahead of
    // its motion, so it is only looked up again once it leaves that: a
    // bomber or a soldier's wide sight would otherwise walk the whole tree
    // every step. Pairs are a little looser; contacts come from the exact shapes.
    tree->setVelocityPrediction(0.5f);
    broadphase = std::move(tree);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    pairFilter = std::make_unique<PairFilter>();
    // The world takes raw pointers to the dispatcher, broad phase, solver and configuration, so
    // these are made first and stay owned by Impl.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    world->setGravity(btVector3(0, -9.81f, 0));
    // Static bodies are moved rarely and then updated one by one.
    world->setForceUpdateAllAabbs(false);
    world->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), allLayers);
}

// Bodies go one by one through destroyBody while the world still exists, so each is taken out of
// it and the components' body pointers are cleared.
PhysicsWorld::Impl::~Impl() {
    while (!bodies.empty()) destroyBody(bodies.back().get());
}

// A layer outside 0 to 31 meets everything. Otherwise only a's row is read: layers 3 and 5 test
// bit 5 of row 3. That is enough because ignoreLayerCollision writes both rows.
bool PhysicsWorld::Impl::layersMeet(int a, int b) const {
    if (a < 0 || a >= layerCount || b < 0 || b >= layerCount) return true;
    return (layerMatrix[a] & layerBit(b)) != 0;
}

// Two solid bodies need a dynamic one between them, so a kinematic platform makes no contacts with
// static ground. With a trigger in the pair, the moving test in structurallyMeet is enough.
bool PhysicsWorld::Impl::interacts(const Body& a, const Body& b) const {
    if (!structurallyMeet(a, b) || !layersMeet(a.layer, b.layer)) return false;
    if (!a.isTrigger() && !b.isTrigger()) return a.isDynamic() || b.isDynamic();
    return true;
}

// Ids only count up and key the touching records, so a new body does not inherit an old one's
// contacts. Each Body is allocated on its own, so pointers to it stay good while the list grows.
Body& PhysicsWorld::Impl::makeBody() {
    bodies.push_back(std::make_unique<Body>());
    bodies.back()->id = nextId++;
    return *bodies.back();
}

void PhysicsWorld::Impl::removeFromWorld(Body& body) {
    if (!body.object) return;
    // Bullet lists its rigid bodies separately from other collision objects, so each kind has its
    // matching removal call. The object itself stays alive until the caller drops it.
    if (auto* r = body.rigid()) world->removeRigidBody(r);
    else world->removeCollisionObject(body.object.get());
}

void PhysicsWorld::Impl::destroyBody(Body* body) {
    if (!body) return;
    // A trigger's body also names the Rigidbody it rides on without being that Rigidbody's body;
    // the second test keeps its removal from clearing the real link.
    if (Rigidbody* rb = body->rigidbody; rb && rb->body_ == body) {
        if (auto* r = body->rigid()) {
            // Velocities are saved on the component so that a body built for it later carries on
            // moving as before.
            rb->velocity_ = fromBt(r->getLinearVelocity());
            rb->angularVelocity_ = fromBt(r->getAngularVelocity());
        }
        rb->body_ = nullptr;
    }
    for (Collider* c : body->colliders)
        if (c->body_ == body) c->body_ = nullptr;
    removeFromWorld(*body);
    // The contact records go with the id, so gatherTriggerExits finds nothing to report for a
    // destroyed body.
    std::erase_if(touching, [id = body->id](const auto& entry) { return entry.first.a == id || entry.first.b == id; });
    auto it = std::find_if(bodies.begin(), bodies.end(), [body](const auto& b) { return b.get() == body; });
    if (it != bodies.end()) {
        // Swapping with the last entry avoids shifting the list but changes its order, so do not
        // destroy bodies while looping over them; syncTransforms gathers its changes first for
        // this reason.
        std::swap(*it, bodies.back());
        bodies.pop_back();
    }
}

namespace {

// Builds one collider's shape around its own origin; the centre is applied later by buildShape.
// Returns null when there is nothing to collide with, such as a mesh without usable triangles.
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, const Vec3& scale, bool moving, Body& body) {
    const Vec3 k = absScale(scale);
    switch (s.kind) {
    case ColliderShape::Kind::Box:
        // Bullet takes half extents: a size of 2 at scale 3 gives 3. The floor of 1e-3 keeps a
        // flat box from having no thickness.
        return std::make_unique<btBoxShape>(toBt(glm::max(glm::abs(s.size) * k * 0.5f, Vec3{1e-3f})));
    case ColliderShape::Kind::Sphere:
        // A sphere cannot stretch, so the largest axis scale wins: radius 0.5 at scale (1, 2, 1)
        // becomes 1.
        return std::make_unique<btSphereShape>(std::max(1e-3f, std::abs(s.radius) * std::max({k.x, k.y, k.z})));
    case ColliderShape::Kind::Capsule: {
        const int axisIndex = std::clamp(s.direction, 0, 2);
        const float along = k[axisIndex];
        const float across = std::max(k[(axisIndex + 1) % 3], k[(axisIndex + 2) % 3]);
        const float radius = std::max(1e-3f, std::abs(s.radius) * across);
        // The collider's height includes the caps while Bullet's is the distance between cap
        // centres. Height 2 with radius 0.5 leaves 1; height 0.6 with the same radius would be
        // negative and is held at 0, which makes a sphere.
        const float cylinder = std::max(0.0f, std::abs(s.height) * along - 2 * radius);
        if (axisIndex == 0) return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        if (axisIndex == 2) return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
    case ColliderShape::Kind::Mesh: {
        if (!s.mesh) return nullptr;
        const auto& verts = s.mesh->vertices;
        const auto& idx = s.mesh->indices;
        if (moving) {
            // A moving concave mesh is beyond Bullet's cheap paths: its hull stands in.
            if (verts.empty()) return nullptr;
            auto hull = std::make_unique<btConvexHullShape>();
            // Scale is used with its sign here, unlike the primitives, so a mirrored mesh stays
            // mirrored. Passing false puts off the bounds until recalcLocalAabb, instead of
            // redoing them for each point.
            for (const Vec3& v : verts) hull->addPoint(toBt(v * scale), false);
            hull->recalcLocalAabb();
            hull->setMargin(0.01f);
            return hull;
        }
        std::vector<int> indices;
        // Leftover indices that do not fill a triangle are ignored: 7 indices give two triangles.
        // A triangle naming a vertex outside the list is dropped, since Bullet would read past the
        // points.
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
            if (idx[i] < verts.size() && idx[i + 1] < verts.size() && idx[i + 2] < verts.size())
                indices.insert(indices.end(), {int(idx[i]), int(idx[i + 1]), int(idx[i + 2])});
        if (indices.empty()) return nullptr;
        std::vector<btScalar> points;
        points.reserve(verts.size() * 3);
        for (const Vec3& v : verts) {
            const Vec3 p = v * scale;
            points.insert(points.end(), {p.x, p.y, p.z});
        }
        // Bullet's triangle array keeps pointers into these buffers rather than copies, so the
        // body owns them and they must outlive the shape.
        body.meshIndices.push_back(std::move(indices));
        body.meshPoints.push_back(std::move(points));
        auto& ind = body.meshIndices.back();
        auto& pts = body.meshPoints.back();
        body.meshData.push_back(std::make_unique<btTriangleIndexVertexArray>(int(ind.size() / 3), ind.data(),
                                                                             int(3 * sizeof(int)), int(pts.size() / 3),
                                                                             pts.data(), int(3 * sizeof(btScalar))));
        return std::make_unique<btBvhTriangleMeshShape>(body.meshData.back().get(), true);
    }
    }
    return nullptr;
}

} // namespace

// Rebuilds the shape from body.colliders and drops those that give none. The Bullet object must
// already be gone, since it points at the old shape. The old shape is released before the child
// shapes and mesh buffers it refers to.
void PhysicsWorld::Impl::buildShape(Body& body) {
    body.shape.reset();
    body.childShapes.clear();
    body.meshData.clear();
    body.meshIndices.clear();
    body.meshPoints.clear();
    body.builtShapes.clear();
    body.builtScales.clear();
    body.offset = Vec3{0};
    const bool moving = body.kind == Body::Kind::Dynamic || body.kind == Body::Kind::Kinematic;

    std::vector<Collider*> kept;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    for (Collider* c : body.colliders) {
        ColliderShape s = c->shape();
        const Vec3 scale = c->transform().lossyScale();
        auto shape = makeShape(s, scale, moving, body);
        if (!shape) {
            // Leaving the collider out of kept holds colliders, builtShapes and builtScales at
            // matching indices, which syncTransforms relies on when it compares them.
            c->body_ = nullptr; // nothing to collide with (an empty mesh): looked at again each step
            withoutShape.emplace_back(c);
            continue;
        }
        kept.push_back(c);
        shapes.push_back(std::move(shape));
        body.builtShapes.push_back(std::move(s));
        body.builtScales.push_back(scale);
    }
    body.colliders = kept;

    if (shapes.empty()) {
        // A body without colliders still falls; it simply meets nothing.
        body.shape = std::make_unique<btSphereShape>(0.05f);
        return;
    }
    // A lone shape on the owner's object shares its rotation, so it needs no compound; the centre
    // becomes the body's offset instead. Centre (0, 1, 0) at scale 2 gives offset (0, 2, 0).
    if (shapes.size() == 1 && &kept[0]->gameObject() == body.owner) {
        body.offset = kept[0]->center * body.builtScales[0];
        body.shape = std::move(shapes[0]);
        return;
    }
    auto compound = std::make_unique<btCompoundShape>(true, int(shapes.size()));
    const Transform& ownerT = body.owner->transform();
    const Vec3 ownerPos = ownerT.position();
    const Quat ownerInv = glm::inverse(ownerT.rotation());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const Transform& t = kept[i]->transform();
        const Quat rot = t.rotation();
        // Each child is placed in the owner's unscaled frame. With an unrotated owner at (10, 0,
        // 0) and a child object at (12, 0, 0) with no centre, the child shape sits at (2, 0, 0).
        // The body's offset stays zero.
        const Vec3 centre = t.position() + rot * (kept[i]->center * body.builtScales[i]);
        compound->addChildShape(toBt(ownerInv * (centre - ownerPos), ownerInv * rot), shapes[i].get());
        // The compound only points at its children, so the body takes ownership of them.
        body.childShapes.push_back(std::move(shapes[i]));
    }
    body.shape = std::move(compound);
}

namespace {

// Combines the bits of all members, so groups 1 and 4 give 5 and the body meets whatever one of
// its colliders would. Without colliders the defaults stand in.
std::pair<CollisionGroups, CollisionGroups> filterOf(const Body& body) {
    if (body.colliders.empty()) return {defaultCollisionGroup, allCollisionGroups};
    CollisionGroups group = 0, mask = 0;
    for (const Collider* c : body.colliders) group |= c->collisionGroup, mask |= c->collisionMask;
    return {group, mask};
}

} // namespace

void PhysicsWorld::Impl::refreshFilter(Body& body) {
    const auto [group, mask] = filterOf(body);
    if (group == body.group && mask == body.mask) return;
    // The body's fields must be updated before the proxy is refreshed, because PairFilter reads
    // them and not the proxy's own bits.
    body.group = group;
    body.mask = mask;
    btBroadphaseProxy* proxy = body.object ? body.object->getBroadphaseHandle() : nullptr;
    if (!proxy) return;
    proxy->m_collisionFilterGroup = static_cast<int>(group);
    proxy->m_collisionFilterMask = static_cast<int>(mask);
    world->refreshBroadphaseProxy(body.object.get()); // pairs made under the old filter go
}

// Creates the Bullet object and adds it. Call it after buildShape and with no object in the world
// for this body: it uses the finished shape and offset, and the list of colliders that buildShape
// has trimmed.
void PhysicsWorld::Impl::addToWorld(Body& body) {
    std::tie(body.group, body.mask) = filterOf(body);
    const int group = static_cast<int>(body.group), mask = static_cast<int>(body.mask);
    const Transform& t = body.owner->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    // Recording the pose here keeps the next syncBody from taking it for a move made by code.
    body.lastPosition = pos;
    body.lastRotation = rot;
    const btTransform pose = toBt(pos + rot * body.offset, rot);

    if (body.kind == Body::Kind::Dynamic || body.kind == Body::Kind::Kinematic) {
        Rigidbody& rb = *body.rigidbody;
        const bool kinematic = body.kind == Body::Kind::Kinematic;
        // Bullet reads mass 0 as immovable, so a dynamic body with mass 0 is given 1e-4 and still
        // falls.
        const float mass = kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) body.shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.shape.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = 0.6f;
        info.m_rollingFriction = 0.0f;
        auto r = std::make_unique<btRigidBody>(info);
        if (kinematic) {
            r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            r->setActivationState(DISABLE_DEACTIVATION);
        } else {
            // Picks up the velocity saved when the previous Bullet body was taken down, so a
            // rebuild does not stop a moving object.
            r->setLinearVelocity(toBt(rb.velocity_));
            r->setAngularVelocity(toBt(rb.angularVelocity_));
        }
        // buildShape gave this body a small placeholder sphere, which must not push anything.
        if (body.colliders.empty())
            r->setCollisionFlags(r->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        rb.builtMass_ = rb.mass;
        rb.builtKinematic_ = kinematic;
        // applyRigidbodySettings works damping out again only when drag or the step changes, so a
        // fresh Bullet body has to be handed the cached values here.
        r->setDamping(body.linearDamping, body.angularDamping);
        r->setUserPointer(&body);
        body.object = std::move(r);
        world->addRigidBody(body.rigid(), group, mask);
        return;
    }

    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(body.shape.get());
    o->setWorldTransform(pose);
    o->setInterpolationWorldTransform(pose);
    o->setFriction(0.6f);
    int flags = 0;
    // A trigger below a Rigidbody travels with it, so it is treated as moving like a character;
    // other triggers and static colliders rest until their transform changes.
    const bool kinematic = body.kind == Body::Kind::Character || body.onRigidbody;
    flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (body.kind == Body::Kind::Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    o->setUserPointer(&body);
    body.object = std::move(o);
    world->addCollisionObject(body.object.get(), group, mask);
    // Moving ones stay awake; resting ones only wake when something moves them.
    body.object->forceActivationState(kinematic ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world->updateSingleAabb(body.object.get());
}

// Gathers the solid colliders whose nearest live Rigidbody is this one, so those under a nested
// Rigidbody stay with that one. An existing Body record is reused with its id, which lets pairs
// already touching go on without a new enter.
void PhysicsWorld::Impl::rebuildRigidbody(Rigidbody& rb) {
    std::vector<Collider*> members;
    for (Collider* c : rb.gameObject().getComponentsInChildren<Collider>())
        if (c->registered_ && !c->isTrigger && !isController(*c) && liveRigidbodyOf(*c) == &rb) members.push_back(c);

    Body* body = rb.body_;
    // Taking a collider from a standalone body destroys that body; taking it from another
    // Rigidbody queues that one for a rebuild, which processPending picks up on its next pass.
    for (Collider* c : members)
        if (c->body_ && c->body_ != body) detachCollider(*c);
    if (!body) {
        body = &makeBody();
        rb.body_ = body;
        body->rigidbody = &rb;
        body->owner = &rb.gameObject();
    } else {
        // Only a body built as dynamic hands its velocity back; after a kinematic spell the values
        // stored on the component are left as they are.
        if (auto* r = body->rigid(); r && !rb.builtKinematic_) {
            rb.velocity_ = fromBt(r->getLinearVelocity());
            rb.angularVelocity_ = fromBt(r->getAngularVelocity());
        }
        removeFromWorld(*body);
        body->object.reset();
        // Some old members may not be in the new list, so all links are cleared before the new
        // ones are set.
        for (Collider* c : body->colliders)
            if (c->body_ == body) c->body_ = nullptr;
    }
    body->kind = rb.isKinematic ? Body::Kind::Kinematic : Body::Kind::Dynamic;
    body->layer = rb.gameObject().layer();
    body->colliders = members;
    for (Collider* c : members) c->body_ = body;
    buildShape(*body);
    addToWorld(*body);
}

// Gives the collider a body of its own, replacing the one it had. Being a controller takes
// precedence over the trigger flag when the kind is chosen.
void PhysicsWorld::Impl::makeStandalone(Collider& c) {
    if (c.body_) detachCollider(c);
    Body& body = makeBody();
    Rigidbody* rb = liveRigidbodyOf(c);
    body.kind = isController(c) ? Body::Kind::Character : c.isTrigger ? Body::Kind::Trigger : Body::Kind::Static;
    body.onRigidbody = body.kind == Body::Kind::Trigger && rb;
    // Recorded for triggers only, and without setting the Rigidbody's own body link, which stays
    // with its solid body.
    body.rigidbody = body.onRigidbody ? rb : nullptr;
    body.owner = &c.gameObject();
    body.layer = c.gameObject().layer();
    body.colliders = {&c};
    c.body_ = &body;
    buildShape(body);
    // buildShape has emptied the list and put the collider on withoutShape, so the record is
    // dropped and the collider waits there until it gets a usable mesh.
    if (body.colliders.empty()) {
        destroyBody(&body);
        return;
    }
    addToWorld(body);
}

// A new shape for a body of one collider, keeping the body (and so the
// contacts it is in: a crouching player stays inside its trigger).
void PhysicsWorld::Impl::reshapeStandalone(Body& body) {
    removeFromWorld(body);
    body.object.reset();
    buildShape(body);
    if (body.colliders.empty()) {
        destroyBody(&body);
        return;
    }
    addToWorld(body);
}

// A body of its own is destroyed at once. On a Rigidbody the collider only leaves the list and a
// rebuild is queued; until that runs, builtShapes no longer lines up with colliders, so
// syncTransforms works off the queues before comparing.
void PhysicsWorld::Impl::detachCollider(Collider& c) {
    Body* body = c.body_;
    if (!body) return;
    if (body->kind == Body::Kind::Dynamic || body->kind == Body::Kind::Kinematic) {
        std::erase(body->colliders, &c);
        c.body_ = nullptr;
        if (body->rigidbody) pendingRigidbodies.emplace_back(body->rigidbody);
        return;
    }
    destroyBody(body);
}

void PhysicsWorld::Impl::processPending() {
    // Repeats because rebuilding one body can detach colliders from another and queue it. The
    // queues are emptied into locals first, so entries added meanwhile wait for the next pass.
    while (!pendingColliders.empty() || !pendingRigidbodies.empty()) {
        auto rbs = std::exchange(pendingRigidbodies, {});
        auto colliders = std::exchange(pendingColliders, {});
        std::vector<Rigidbody*> rebuild;
        auto addRebuild = [&](Rigidbody* rb) {
            // A Rigidbody queued by itself and by several of its colliders is still rebuilt once
            // per pass.
            if (std::find(rebuild.begin(), rebuild.end(), rb) == rebuild.end()) rebuild.push_back(rb);
        };
        for (auto& rb : rbs)
            if (rb && rb->registered_) addRebuild(rb.get());
        std::vector<Collider*> standalone;
        for (auto& c : colliders) {
            // The component may have been destroyed or disabled since it was queued.
            if (!c || !c->registered_) continue;
            if (!c->isTrigger && !isController(*c))
                if (Rigidbody* rb = liveRigidbodyOf(*c); rb && rb->registered_) {
                    addRebuild(rb);
                    continue;
                }
            standalone.push_back(c.get());
        }
        for (Rigidbody* rb : rebuild) rebuildRigidbody(*rb);
        for (Collider* c : standalone) makeStandalone(*c);
    }
}

// Brings a body's layer and pose up to date with its object; a pose that
// differs from the one last seen or written was set by code.
void PhysicsWorld::Impl::syncBody(Body& body) {
    body.layer = body.owner->layer();
    const Transform& t = body.owner->transform();
    const Vec3 pos = t.position();
    const Quat rot = t.rotation();
    // The exact comparison works because writeBack stores what the transform returns after being
    // set, so Bullet's own motion is not mistaken for a move by code.
    if (pos == body.lastPosition && rot == body.lastRotation) return;
    body.lastPosition = pos;
    body.lastRotation = rot;
    const btTransform pose = toBt(pos + rot * body.offset, rot);
    btCollisionObject* o = body.object.get();
    o->setWorldTransform(pose);
    // A dynamic body moved by code is teleported, so both poses change and it is woken. A
    // kinematic rigid body keeps its old interpolation pose, because Bullet derives its velocity
    // from the distance between the two.
    if (body.kind == Body::Kind::Dynamic) {
        o->setInterpolationWorldTransform(pose);
        o->activate(true);
    } else if (body.kind == Body::Kind::Static || (body.kind == Body::Kind::Trigger && !body.onRigidbody)) {
        o->setInterpolationWorldTransform(pose);
    }
    // With the update of all boxes switched off, Bullet does not refresh resting objects, so a
    // moved one would otherwise keep its old place in the broad phase.
    world->updateSingleAabb(o);
}

void PhysicsWorld::Impl::applyRigidbodySettings(Body& body, float dt) {
    Rigidbody& rb = *body.rigidbody;
    btRigidBody* r = body.rigid();
    if (!r) return;
    if (body.kind == Body::Kind::Kinematic) {
        // Forces given to a kinematic body are thrown away, so they do not pile up and burst out
        // when it turns dynamic.
        rb.force_ = rb.torque_ = rb.angularAcceleration_ = Vec3{0};
        rb.pointForces_.clear();
        return;
    }
    if (rb.mass != rb.builtMass_) {
        const float mass = std::max(rb.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        body.shape->calculateLocalInertia(mass, inertia);
        r->setMassProps(mass, inertia);
        r->updateInertiaTensor();
        // Holds the raw value and not the clamped one, otherwise a mass of 0 would look changed on
        // each step.
        rb.builtMass_ = rb.mass;
    }
    if (rb.useGravity) {
        // The flag matters as well as the value: without it, a later change of the world's gravity
        // would overwrite the zero set on a body that does not use gravity.
        r->setFlags(r->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r->setGravity(world->getGravity());
    } else {
        r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r->setGravity(btVector3(0, 0, 0));
    }
    // Bullet damps by (1 - d)^dt; this d gives 1 / (1 + dt * drag) per step.
    if (rb.drag != body.dampedDrag || rb.angularDrag != body.dampedAngularDrag || dt != body.dampedStep) {
        // With drag 1 and a step of 0.02 the wanted factor is 1 / 1.02, about 0.980. Raised to the
        // power 1 / 0.02 = 50 it is about 0.371, so d is about 0.629, and Bullet's (1 - d)^0.02
        // gives 0.980 back.
        auto damping = [dt](float drag) {
            if (drag <= 0 || dt <= 0) return 0.0f;
            return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt), 0.0f, 1.0f);
        };
        body.linearDamping = damping(rb.drag);
        body.angularDamping = damping(rb.angularDrag);
        body.dampedDrag = rb.drag;
        body.dampedAngularDrag = rb.angularDrag;
        body.dampedStep = dt;
        r->setDamping(body.linearDamping, body.angularDamping);
    }

    bool pushed = false;
    if (rb.force_ != Vec3{0}) r->applyCentralForce(toBt(rb.force_)), pushed = true;
    if (rb.torque_ != Vec3{0}) r->applyTorque(toBt(rb.torque_)), pushed = true;
    for (const auto& pf : rb.pointForces_) {
        // The force's position is in world space, while Bullet expects it relative to the centre
        // of mass.
        r->applyForce(toBt(pf.force), toBt(pf.position) - r->getCenterOfMassPosition());
        pushed = true;
    }
    if (rb.angularAcceleration_ != Vec3{0}) {
        // Added straight to the velocity, so mass and inertia play no part: 10 over a step of 0.02
        // adds 0.2.
        r->setAngularVelocity(r->getAngularVelocity() + toBt(rb.angularAcceleration_ * dt));
        pushed = true;
    }
    // The accumulators last for one step; a lasting push has to be applied again before each step.
    rb.force_ = rb.torque_ = rb.angularAcceleration_ = Vec3{0};
    rb.pointForces_.clear();
    // A sleeping body is not integrated, so without waking it the push would have no effect.
    if (pushed) r->activate(true);

    if (rb.continuousCollision) {
        btVector3 centre;
        btScalar radius = 0;
        body.shape->getBoundingSphere(centre, radius);
        // With a bounding radius of 1, sweeping starts once the body travels more than 0.5 in a
        // step. A threshold of 0, as below, switches it off.
        r->setCcdMotionThreshold(radius * 0.5f);
        r->setCcdSweptSphereRadius(radius * 0.5f);
    } else {
        r->setCcdMotionThreshold(0);
    }
    // Taken before the solver changes it, so that a collision enter reports the speed of approach
    // and not the rebound.
    body.velocityBeforeStep = fromBt(r->getLinearVelocity());
}

void PhysicsWorld::Impl::writeBack() {
    for (auto& b : bodies) {
        if (b->kind != Body::Kind::Dynamic) continue;
        btRigidBody* r = b->rigid();
        // Sleeping bodies have not moved, so their transforms are left alone.
        if (!r || !r->isActive()) continue;
        const btTransform& pose = r->getWorldTransform();
        const Quat rot = glm::normalize(fromBt(pose.getRotation()));
        Transform& t = b->owner->transform();
        // Undoes the offset that addToWorld put into the pose, since Bullet's origin is the
        // shape's centre and not the object's.
        t.setPosition(fromBt(pose.getOrigin()) - rot * b->offset);
        t.setRotation(rot);
        // Read back instead of reusing the values just set: if the transform rounds them through
        // its parents, syncBody would see a difference and teleport and wake the body each step.
        b->lastPosition = t.position();
        b->lastRotation = t.rotation();
    }
}

// ---------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world->getGravity()); }

// Sleeping bodies are woken, or they would stay at rest as if the old gravity still held.
void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world->setGravity(toBt(g));
    for (auto& b : impl_->bodies)
        if (b->object) b->object->activate(true);
}

void PhysicsWorld::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (layerA < 0 || layerA >= layerCount || layerB < 0 || layerB >= layerCount) {
        Log::error("ignoreLayerCollision: layer out of range");
        return;
    }
    // Both rows are written to keep the matrix symmetric: layers 3 and 5 change bit 5 of row 3 and
    // bit 3 of row 5.
    auto set = [&](int a, int b) {
        if (ignore) impl_->layerMatrix[a] &= ~layerBit(b);
        else impl_->layerMatrix[a] |= layerBit(b);
    };
    set(layerA, layerB);
    set(layerB, layerA);
    // Sleeping pairs would keep their old contacts without a nudge.
    for (auto& b : impl_->bodies)
        if (b->isDynamic() && b->object) b->object->activate(true);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const { return impl_->layersMeet(layerA, layerB); }

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

// The body is built at the next sync, so a Rigidbody and several colliders enabled together are
// put together once.
void PhysicsWorld::colliderEnabled(Collider& c) {
    c.registered_ = true;
    impl_->pendingColliders.emplace_back(&c);
}

// Unlike enabling, this acts at once. With the flag cleared, an entry still waiting in the queue
// is skipped.
void PhysicsWorld::colliderDisabled(Collider& c) {
    c.registered_ = false;
    impl_->detachCollider(c);
}

void PhysicsWorld::rigidbodyEnabled(Rigidbody& rb) {
    rb.registered_ = true;
    impl_->pendingRigidbodies.emplace_back(&rb);
    // Its colliders may be standing on their own until the body is built.
}

void PhysicsWorld::rigidbodyDisabled(Rigidbody& rb) {
    rb.registered_ = false;
    Body* body = rb.body_;
    if (!body) return;
    // Copied because destroyBody frees the list. The colliders still enabled are queued and end up
    // on an ancestor's Rigidbody or on their own.
    const auto colliders = body->colliders;
    impl_->destroyBody(body);
    for (Collider* c : colliders)
        if (c->registered_) impl_->pendingColliders.emplace_back(c);
}

void PhysicsWorld::syncTransforms() {
    // A mesh given to an enabled collider later still makes it solid.
    std::erase_if(impl_->withoutShape, [this](const Ref<Collider>& c) {
        // Returning true takes the entry off the list: the collider is gone, disabled or already
        // has a body. A mesh that is still empty stays listed, and one that has become usable is
        // queued.
        if (!c || !c->registered_ || c->body_) return true;
        const ColliderShape s = c->shape();
        if (s.kind == ColliderShape::Kind::Mesh && (!s.mesh || s.mesh->indices.size() < 3 || s.mesh->vertices.empty()))
            return false;
        impl_->pendingColliders.push_back(c);
        return true;
    });
    impl_->processPending();
    // Changes are only collected in the loop, because applying them can destroy bodies and reorder
    // the list being walked.
    std::vector<Collider*> reclassified;
    std::vector<Body*> reshaped;
    std::vector<Rigidbody*> rebuilt;
    for (auto& b : impl_->bodies) {
        Body& body = *b;
        impl_->syncBody(body);
        impl_->refreshFilter(body);
        // Bullet sets up dynamic and kinematic bodies differently, so switching calls for a
        // rebuild.
        if (body.rigidbody && !body.onRigidbody && body.rigidbody->isKinematic != body.rigidbody->builtKinematic_) {
            rebuilt.push_back(body.rigidbody);
            continue;
        }
        for (std::size_t i = 0; i < body.colliders.size(); ++i) {
            Collider* c = body.colliders[i];
            if (c->isTrigger != body.builtShapes[i].isTrigger || c->shape() != body.builtShapes[i] ||
                c->transform().lossyScale() != body.builtScales[i]) {
                // Three outcomes: a change on a Rigidbody rebuilds the whole body, a flipped
                // trigger flag needs a body of another kind, and a plain change of shape or scale
                // keeps the body. One difference settles it, so the loop stops there.
                if (body.rigidbody && !body.onRigidbody) rebuilt.push_back(body.rigidbody);
                else if (c->isTrigger != body.builtShapes[i].isTrigger) reclassified.push_back(c);
                else reshaped.push_back(&body);
                break;
            }
        }
    }
    for (Rigidbody* rb : rebuilt) {
        // A collider that turned into a trigger leaves the body for a volume of its own.
        if (Body* body = rb->body_)
            for (Collider* c : std::vector<Collider*>(body->colliders))
                if (c->isTrigger) {
                    // The loop runs over a copy because this call erases the collider from the
                    // body's own list.
                    impl_->detachCollider(*c);
                    impl_->pendingColliders.emplace_back(c);
                }
        impl_->pendingRigidbodies.emplace_back(rb);
    }
    // These pointers are still good: the loop above only takes colliders off rigid bodies and
    // queues work, and each reshape can destroy no body but its own.
    for (Body* body : reshaped) impl_->reshapeStandalone(*body);
    for (Collider* c : reclassified) {
        impl_->detachCollider(*c);
        impl_->pendingColliders.emplace_back(c);
    }
    impl_->processPending();
}

// Syncs at most once a frame unless components are waiting in the queues, so many queries in one
// frame share the cost and the poses of the first.
void PhysicsWorld::prepareForQuery() {
    const long frame = engine_.time().frameCount;
    if (frame == impl_->lastQuerySyncFrame && impl_->pendingColliders.empty() && impl_->pendingRigidbodies.empty())
        return;
    impl_->lastQuerySyncFrame = frame;
    syncTransforms();
}

void PhysicsWorld::onFixedStep(float dt) {
    syncTransforms();
    for (auto& b : impl_->bodies)
        if ((b->kind == Body::Kind::Dynamic || b->kind == Body::Kind::Kinematic) && !b->onRigidbody)
            impl_->applyRigidbodySettings(*b, dt);
    // With 0 substeps Bullet advances once by exactly dt, without its own accumulator or
    // interpolation.
    impl_->world->stepSimulation(dt, 0, dt);
    // Must come before dispatchContacts, which stamps pairs with this number and takes a pair
    // stamped one less as still touching.
    ++impl_->stepCount;
    // Comes before the callbacks, so they find the transforms where the step left them.
    impl_->writeBack();
    impl_->dispatchContacts();
}

} // namespace engine
