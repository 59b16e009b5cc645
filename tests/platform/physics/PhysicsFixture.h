/*
 * Builds scene objects inside a TestWorld and hands back references, so a test can go on to change
 * layers, masses or flags. A box gets a collider but no body, and the floor is such a box; a ball
 * also gets a Rigidbody, which is what its helper returns. ContactLog turns contact callbacks into
 * strings in a vector that the test owns.
 */
#pragma once
// Small scenes for the physics tests: a floor, boxes, balls and a recorder
// of the contact callbacks an object receives.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

#include <string>
#include <vector>

namespace physics_test {

using namespace engine;

// Writes "<event>:<other object>" for every contact callback.
struct ContactLog : Component {
    explicit ContactLog(std::vector<std::string>& out) : out_(out) {}
    void onCollisionEnter(const Collision& c) override {
        out_.push_back(prefix() + "collision:" + c.gameObject->name());
    }
    void onTriggerEnter(Collider& c) override { out_.push_back(prefix() + "enter:" + c.gameObject().name()); }
    void onTriggerStay(Collider& c) override { out_.push_back(prefix() + "stay:" + c.gameObject().name()); }
    void onTriggerExit(Collider& c) override { out_.push_back(prefix() + "exit:" + c.gameObject().name()); }
    // The receiver's own name comes first, so several logs can share one vector: "Ball
    // collision:Floor".
    std::string prefix() const { return gameObject().name() + " "; }

private:
    // Held by reference, so the vector must outlive every callback this component can receive.
    std::vector<std::string>& out_;
};

inline GameObject& box(testing_support::TestWorld& w, const std::string& name, Vec3 position, Vec3 size,
                       bool trigger = false) {
    auto& o = w.create(name);
    o.transform().setPosition(position);
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

// A 40 m square floor whose top is at y = 0.
inline GameObject& floor(testing_support::TestWorld& w) {
    // Centre at -0.5 plus half the height of 1 puts the top at 0.
    auto& f = box(w, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    f.setTag("Ground");
    return f;
}

inline Rigidbody& ball(testing_support::TestWorld& w, const std::string& name, Vec3 position, float radius = 0.5f) {
    auto& o = w.create(name);
    o.transform().setPosition(position);
    o.addComponent<SphereCollider>().radius = radius;
    return o.addComponent<Rigidbody>();
}

inline PhysicsWorld& physics(testing_support::TestWorld& w) { return w.engine().system<PhysicsWorld>(); }

} // namespace physics_test
