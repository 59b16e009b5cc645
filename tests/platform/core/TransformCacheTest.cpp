// World values stay right while ancestors move, turn, scale and change.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using testing_support::TestWorld;

namespace {

void expectNear(const Vec3& a, const Vec3& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

} // namespace

TEST(TransformCache, ChangesAboveReachEveryDescendantAfterItWasRead) {
    TestWorld world;
    auto& grandparent = world.create("grandparent");
    auto& parent = world.create("parent", &grandparent.transform());
    auto& child = world.create("child", &parent.transform());
    auto& other = world.create("other");
    other.transform().setPosition({100, 0, 0});
    parent.transform().setLocalPosition({0, 1, 0});
    child.transform().setLocalPosition({0, 0, 1});
    Transform& g = grandparent.transform();
    Transform& p = parent.transform();
    Transform& c = child.transform();

    // The cases build on each other: each starts from the state the one before left, so adding,
    // removing or reordering one changes the expected values after it. The first changes nothing,
    // but has the child's values read before anything moves.
    struct Case {
        const char* change;
        std::function<void()> apply;
        Vec3 childPosition, childScale;
    } cases[] = {
        {"nothing yet", [] {}, {0, 1, 1}, {1, 1, 1}},
        {"grandparent moved",
         [&] {
             g.setPosition({10, 0, 0});
         },
         {10, 1, 1},
         {1, 1, 1}},
        {"grandparent translated",
         [&] {
             g.translate({0, 0, 5}, Space::World);
         },
         {10, 1, 6},
         {1, 1, 1}},
        {"grandparent turned", [&] { g.setRotation(angleAxis(90, axis::up)); }, {11, 1, 5}, {1, 1, 1}},
        {"grandparent scaled",
         [&] {
             // After the turn the child stands at (1, 1, 0) from the grandparent at (10, 0, 5).
             // Doubling that offset puts it at (12, 2, 5).
             g.setLocalScale({2, 2, 2});
         },
         {12, 2, 5},
         {2, 2, 2}},
        {"parent's local position",
         [&] {
             p.setLocalPosition({0, 2, 0});
         },
         {12, 4, 5},
         {2, 2, 2}},
        // Half a turn in all: the child's local +Z now points along world -Z.
        {"parent turned about itself",
         [&] {
             p.rotate({0, 90, 0});
         },
         {10, 4, 3},
         {2, 2, 2}},
        {"reparented, keeping its place", [&] { p.setParent(&other.transform()); }, {10, 4, 3}, {2, 2, 2}},
        {"new parent moved",
         [&] {
             other.transform().translate({0, 10, 0}, Space::World);
         },
         {10, 14, 3},
         {2, 2, 2}},
        // The parent keeps its local values (-90, 4, 5), now as world ones.
        {"made a root without keeping its place", [&] { p.setParent(nullptr, false); }, {-90, 4, 3}, {2, 2, 2}},
    };
    for (const auto& k : cases) {
        k.apply();
        // The same pose is read by several routes, so that one left stale is not hidden by the
        // others. The matrix's last column is its translation.
        expectNear(c.position(), k.childPosition, k.change);
        expectNear(c.lossyScale(), k.childScale, k.change);
        expectNear(c.transformPoint({0, 0, 0}), k.childPosition, k.change);
        expectNear(Vec3{c.localToWorldMatrix()[3]}, k.childPosition, k.change);
    }
}

TEST(TransformCache, SettingAWorldPoseUnderAMovedParentLandsThere) {
    TestWorld world;
    auto& parent = world.create("parent");
    auto& child = world.create("child", &parent.transform());
    (void)child.transform().position(); // read once, so the values are kept
    parent.transform().setPositionAndRotation({5, 0, 0}, angleAxis(180, axis::up));
    parent.transform().setLocalScale({1, 3, 1});
    child.transform().setPosition({0, 3, 0});
    expectNear(child.transform().position(), {0, 3, 0}, "world position");
    // From the parent the target lies at (-5, 3, 0). Undoing the half turn gives (5, 3, 0), and
    // dividing by the scale (1, 3, 1) gives (5, 1, 0).
    expectNear(child.transform().localPosition(), {5, 1, 0}, "local position under the turned, stretched parent");
    child.transform().setRotation(identityRotation());
    expectNear(child.transform().forward(), axis::forward, "world forward");
}
