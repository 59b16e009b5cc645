// The contacts of a step, turned into the components' collision and trigger
// callbacks.
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <vector>

namespace engine {

using physics_detail::bodyOf;
using physics_detail::touchDistance;
using Body = physics_detail::PhysicsBody;

namespace {

// Deliver a contact callback to the components of the collider's object and,
// when the body lives higher up, to the body's object as well. `components`
// is scratch space, reused from call to call.
template <class Fn>
void deliverTo(Collider& self, std::vector<Ref<Component>>& components, Fn&& fn) {
    // The second target stays null when the body sits on the collider's own object, so its
    // components are not called twice.
    GameObject* targets[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &self.gameObject())
        targets[1] = &rb->gameObject();
    // Both targets are held as Refs because a callback on the first object may destroy the second.
    Ref<GameObject> refs[2] = {targets[0], targets[1]};
    for (auto& ref : refs) {
        GameObject* object = ref.get();
        if (!object || !object->activeInHierarchy() || object->destructionPending()) continue;
        components.clear();
        // The list is copied before any call, since a callback may add or remove components and
        // upset a loop over the live list.
        for (const auto& c : object->components()) components.emplace_back(c.get());
        for (auto& c : components) {
            // Checked before each call: an earlier callback may have switched off or destroyed the
            // object.
            if (!ref || !object->activeInHierarchy() || object->destructionPending()) break;
            if (c && c->isActiveAndEnabled()) fn(*c);
        }
    }
    components.clear();
}

} // namespace

// Finds the pair's record or makes one, and returns true with it when it is new. A node left by a
// pair that parted is reused before a fresh one is allocated.
std::pair<PhysicsWorld::Impl::TouchMap::iterator, bool> PhysicsWorld::Impl::touchPair(const PairKey& key) {
    if (auto it = touching.find(key); it != touching.end()) return {it, false};
    if (spareTouchNodes.empty()) return touching.try_emplace(key);
    TouchMap::node_type node = std::move(spareTouchNodes.back());
    spareTouchNodes.pop_back();
    node.key() = key;
    // Clears what the previous pair left, so its colliders and step number do not pass to the new
    // one.
    node.mapped() = PairState{};
    return {touching.insert(std::move(node)).position, true};
}

void PhysicsWorld::Impl::dispatchContacts() {
    // The step's buffers keep their storage from step to step.
    contactEvents.clear();
    contactPoints.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) gatherManifold(*dispatcher->getManifoldByIndexInternal(i));
    gatherTriggerExits();

    // Bullet is done: from here on callbacks may change anything.
    for (const auto& e : contactEvents) {
        if (!e.a || !e.b) continue;
        if (e.type == ContactEvent::CollisionEnter) deliverCollision(e);
        else deliverTrigger(e);
    }
    contactEvents.clear(); // drops the step's Refs
}

void PhysicsWorld::Impl::gatherManifold(btPersistentManifold& m) {
    Body* b0 = bodyOf(m.getBody0());
    Body* b1 = bodyOf(m.getBody1());
    // Pairs that no longer meet had their contacts cleared by the dispatcher.
    if (!b0 || !b1 || m.getNumContacts() == 0) return;
    int first = -1;
    for (int j = 0; j < m.getNumContacts() && first < 0; ++j)
        if (m.getContactPoint(j).getDistance() <= touchDistance) first = j;
    if (first < 0) return;

    const PairKey key{std::min(b0->id, b1->id), std::max(b0->id, b1->id)};
    auto [it, inserted] = touchPair(key);
    PairState& state = it->second;
    if (!inserted && state.lastStep == stepCount) return; // a second manifold of the same pair
    const bool wasTouching = !inserted && state.lastStep == stepCount - 1;
    const btManifoldPoint& p = m.getContactPoint(first);
    Collider* c0 = b0->colliderAt(p.m_index0);
    Collider* c1 = b1->colliderAt(p.m_index1);
    state.lastStep = stepCount;
    state.trigger = b0->isTrigger() || b1->isTrigger();
    // Refs cost atomic counts: renewed only when the colliders change.
    if (state.rawA != c0 || state.rawB != c1 || !state.a || !state.b) {
        state.a = c0;
        state.b = c1;
        state.rawA = c0;
        state.rawB = c1;
    }

    if (state.trigger) {
        contactEvents.push_back(
            {wasTouching ? ContactEvent::TriggerStay : ContactEvent::TriggerEnter, c0, c1, 0, 0, {}, {}});
        return;
    }
    if (wasTouching) return;
    ContactEvent e{ContactEvent::CollisionEnter, c0, c1, contactPoints.size(), 0, b0->velocityBeforeStep,
                   b1->velocityBeforeStep};
    for (int j = 0; j < m.getNumContacts(); ++j) {
        const btManifoldPoint& q = m.getContactPoint(j);
        if (q.getDistance() > touchDistance) continue;
        ContactPoint cp;
        cp.point = fromBt((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f);
        cp.normal = fromBt(q.m_normalWorldOnB); // from B towards A
        cp.separation = float(q.getDistance());
        cp.thisCollider = b0->colliderAt(q.m_index0);
        cp.otherCollider = b1->colliderAt(q.m_index1);
        contactPoints.push_back(cp);
    }
    e.pointCount = contactPoints.size() - e.firstPoint;
    if (b0->kind != Body::Kind::Dynamic) e.velocityA = b0->rigid() ? fromBt(b0->rigid()->getLinearVelocity()) : Vec3{0};
    if (b1->kind != Body::Kind::Dynamic) e.velocityB = b1->rigid() ? fromBt(b1->rigid()->getLinearVelocity()) : Vec3{0};
    contactEvents.push_back(std::move(e));
}

void PhysicsWorld::Impl::gatherTriggerExits() {
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.lastStep == stepCount) {
            ++it;
            continue;
        }
        if (it->second.trigger)
            contactEvents.push_back({ContactEvent::TriggerExit, it->second.a, it->second.b, 0, 0, {}, {}});
        // The record's node is kept for the next pair that touches.
        spareTouchNodes.push_back(touching.extract(it++));
    }
}

// Each side sees the other: A first, then B with the points turned round,
// unless A's callbacks destroyed either.
void PhysicsWorld::Impl::deliverCollision(const ContactEvent& e) {
    const auto first = contactPoints.begin() + static_cast<std::ptrdiff_t>(e.firstPoint);
    const auto last = first + static_cast<std::ptrdiff_t>(e.pointCount);
    Collision& seenByA = collisionSeen;
    seenByA.gameObject = &e.b->gameObject();
    seenByA.collider = e.b.get();
    seenByA.rigidbody = e.b->attachedRigidbody();
    seenByA.relativeVelocity = e.velocityB - e.velocityA;
    seenByA.contacts.assign(first, last);
    deliverTo(*e.a, deliveryScratch, [&](Component& c) { c.onCollisionEnter(seenByA); });
    if (!e.a || !e.b) return;
    Collision& seenByB = collisionSeen;
    seenByB.gameObject = &e.a->gameObject();
    seenByB.collider = e.a.get();
    seenByB.rigidbody = e.a->attachedRigidbody();
    seenByB.relativeVelocity = e.velocityA - e.velocityB;
    seenByB.contacts.clear();
    for (auto it = first; it != last; ++it) {
        ContactPoint cp = *it;
        cp.normal = -cp.normal;
        std::swap(cp.thisCollider, cp.otherCollider);
        seenByB.contacts.push_back(cp);
    }
    deliverTo(*e.b, deliveryScratch, [&](Component& c) { c.onCollisionEnter(seenByB); });
}

void PhysicsWorld::Impl::deliverTrigger(const ContactEvent& e) {
    void (Component::*hook)(Collider&) = e.type == ContactEvent::TriggerEnter ? &Component::onTriggerEnter
        : e.type == ContactEvent::TriggerStay                                 ? &Component::onTriggerStay
                                                                              : &Component::onTriggerExit;
    deliverTo(*e.a, deliveryScratch, [&](Component& c) {
        if (Collider* other = e.b.get()) (c.*hook)(*other);
    });
    if (!e.a || !e.b) return;
    deliverTo(*e.b, deliveryScratch, [&](Component& c) {
        if (Collider* other = e.a.get()) (c.*hook)(*other);
    });
}

} // namespace engine
