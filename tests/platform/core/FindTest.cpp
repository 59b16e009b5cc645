// Finding objects by name and tag follows every change to the scene.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks that lookups by name and tag agree with the scene after each change to it. This helper
// sorts the names it collects, so comparisons do not depend on the order in which the engine
// returns objects. The first test applies a table of changes to one world, so each row starts from
// what the rows before it left. The second removes a third of a crowd with shared names and checks
// what remains.
std::vector<std::string> namesWithTag(Engine& engine, std::string_view tag) {
    std::vector<std::string> names;
    for (GameObject* o : engine.findAllWithTag(tag)) names.push_back(o->name());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(Find, NamesAndTagsFollowCreationRenamingRetaggingAndRemoval) {
    TestWorld world;
    Engine& engine = world.engine();
    auto& a = world.create("a");
    auto& b = world.create("b");
    a.setTag("Enemy");
    b.setTag("Enemy");

    // Row order matters: "asked to go" expects the object hidden before the frame ends, and "gone"
    // steps the world, after which no row may use a.
    struct Case {
        const char* change;
        std::function<void()> apply;
        const char* name;   // looked up by name ...
        GameObject* byName; // ... finds this
        std::vector<std::string> enemies;
    } cases[] = {
        {"created", [] {}, "a", &a, {"a", "b"}},
        {"renamed", [&] { a.setName("alpha"); }, "a", nullptr, {"alpha", "b"}},
        {"found by its new name", [] {}, "alpha", &a, {"alpha", "b"}},
        {"retagged", [&] { b.setTag("Friend"); }, "b", &b, {"alpha"}},
        {"tagged back", [&] { b.setTag("Enemy"); }, "b", &b, {"alpha", "b"}},
        {"deactivated", [&] { a.setActive(false); }, "alpha", nullptr, {"b"}},
        {"reactivated", [&] { a.setActive(true); }, "alpha", &a, {"alpha", "b"}},
        {"asked to go", [&] { engine.destroy(a); }, "alpha", nullptr, {"b"}},
        {"gone", [&] { world.step(); }, "alpha", nullptr, {"b"}},
        {"made later", [&] { world.create("c").setTag("Enemy"); }, "b", &b, {"b", "c"}},
    };
    for (auto& c : cases) {
        c.apply();
        EXPECT_EQ(engine.find(c.name), c.byName) << c.change;
        EXPECT_EQ(namesWithTag(engine, "Enemy"), c.enemies) << c.change;
    }
    ASSERT_NE(engine.find("c"), nullptr);
    EXPECT_EQ(engine.find("c")->tag(), "Enemy");
    // b carried this tag for one row only, so nothing may be left under it.
    EXPECT_EQ(engine.findWithTag("Friend"), nullptr);
}

TEST(Find, ManyRemovalsLeaveTheRestFindable) {
    TestWorld world;
    Engine& engine = world.engine();
    std::vector<GameObject*> objects;
    for (int i = 0; i < 30; ++i) {
        auto& o = world.create("n" + std::to_string(i % 10));
        o.setTag(i % 2 ? "Odd" : "Even");
        objects.push_back(&o);
    }
    // Indices i, i + 10 and i + 20 share a name and leave different remainders by 3, so this
    // removes exactly one of each three: n4 loses 24 and keeps 4 and 14.
    for (int i = 0; i < 30; i += 3) engine.destroy(*objects[static_cast<std::size_t>(i)]);
    world.step();
    std::size_t odd = 0, even = 0;
    engine.forEachWithTag("Odd", [&](GameObject& o) {
        ++odd;
        EXPECT_EQ(o.tag(), "Odd");
    });
    engine.forEachWithTag("Even", [&](GameObject& o) {
        ++even;
        EXPECT_EQ(o.tag(), "Even");
    });
    EXPECT_EQ(odd, 10u);  // 15 less 1, 3, ..., 27: five
    EXPECT_EQ(even, 10u); // 15 less 0, 6, ..., 24: five
    for (int i = 0; i < 30; ++i) {
        GameObject* found = engine.find("n" + std::to_string(i % 10));
        ASSERT_NE(found, nullptr) << i;
        EXPECT_EQ(found->name(), "n" + std::to_string(i % 10));
    }
}
