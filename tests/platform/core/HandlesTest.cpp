// Refs as slot handles, and finding components by class.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks that a Ref reads null once its target is destroyed, even after new objects are made, and
// that lookup by class also finds derived classes. The empty types give lookup a chain from Shape
// through Box to Crate, a side branch in Sphere, and Marker outside both. Destruction takes effect
// when the world steps, so the tests call destroy and then step before they read a Ref or create a
// replacement.
struct Shape : Component {};
struct Box : Shape {};
struct Sphere : Shape {};
struct Crate final : Box {};
struct Marker : Component {};

// Widens each pointer to Component*, so results for different classes fit one table and compare by
// address and order.
template <class T>
std::vector<Component*> asComponents(const std::vector<T*>& found) {
    return {found.begin(), found.end()};
}

} // namespace

TEST(Handles, ARefToADeadObjectStaysNullWhenItsSlotIsReused) {
    TestWorld world;
    std::vector<Ref<GameObject>> dead;
    std::vector<Ref<Marker>> deadMarkers;
    for (int i = 0; i < 50; ++i) {
        auto& o = world.create("gone");
        deadMarkers.emplace_back(o.addComponent<Marker>());
        dead.emplace_back(o);
        world.engine().destroy(o);
    }
    world.step();
    std::vector<Ref<GameObject>> alive;
    // As many objects are created as were destroyed, so freed slots can be taken again. A Ref that
    // remembered only its slot would now read as alive.
    for (int i = 0; i < 50; ++i) {
        auto& o = world.create("new");
        o.addComponent<Marker>();
        alive.emplace_back(o);
    }
    for (std::size_t i = 0; i < dead.size(); ++i) {
        EXPECT_FALSE(dead[i]) << i;
        EXPECT_FALSE(deadMarkers[i]) << i;
        EXPECT_TRUE(alive[i]) << i;
    }
    Ref<GameObject> copy = alive.front();
    EXPECT_TRUE(copy == alive.front());
    EXPECT_EQ(copy->name(), "new");
}

TEST(Handles, ADestroyedComponentReadsNullWhileItsObjectLives) {
    TestWorld world;
    auto& o = world.create("o");
    Ref<Box> box(o.addComponent<Box>());
    // A Ref to the base class made from a Ref to the derived one has to go null along with it.
    Ref<Component> asComponent = box;
    world.engine().destroy(*box);
    world.step();
    EXPECT_EQ(o.getComponent<Box>(), nullptr);
    EXPECT_FALSE(box);
    EXPECT_FALSE(asComponent);
    EXPECT_TRUE(Ref<GameObject>(o));
}

TEST(Handles, GetComponentFindsAClassAndEverythingDerivedFromIt) {
    TestWorld world;
    auto& o = world.create("o");
    auto& marker = o.addComponent<Marker>();
    auto& box = o.addComponent<Box>();
    auto& crate = o.addComponent<Crate>();
    auto& plain = world.create("plain");
    auto& sphere = plain.addComponent<Sphere>();

    // Asked in an order that makes every answer come from what was learnt before.
    EXPECT_EQ(o.getComponent<Crate>(), &crate);
    // Both box and crate are Shapes; the one added first is returned.
    EXPECT_EQ(o.getComponent<Shape>(), &box);
    EXPECT_EQ(o.getComponent<Box>(), &box);
    EXPECT_EQ(o.getComponent<Marker>(), &marker);
    EXPECT_EQ(o.getComponent<Sphere>(), nullptr);
    EXPECT_EQ(o.getComponent<Component>(), &marker);
    EXPECT_EQ(plain.getComponent<Shape>(), &sphere);
    // The Sphere found as a Shape just above must not be offered for a sibling class.
    EXPECT_EQ(plain.getComponent<Box>(), nullptr);
    EXPECT_EQ(plain.getComponent<Crate>(), nullptr);

    struct Case {
        const char* asked;
        std::vector<Component*> found, expected;
    } cases[] = {
        {"Shape", asComponents(o.getComponents<Shape>()), {&box, &crate}},
        {"Box", asComponents(o.getComponents<Box>()), {&box, &crate}},
        {"Crate", asComponents(o.getComponents<Crate>()), {&crate}},
        {"Component", asComponents(o.getComponents<Component>()), {&marker, &box, &crate}},
        {"Sphere", asComponents(o.getComponents<Sphere>()), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.found, c.expected) << c.asked;
}

TEST(Handles, AComponentThatTookThePlaceOfADestroyedOneGetsNoneOfItsMessages) {
    TestWorld world;
    struct Listener : Component {
        int* heard = nullptr;
        bool listens = false;
        void onCreate() override {
            if (listens) onMessage("Ping", [this](const MessageArg&) { ++*heard; });
        }
    };
    int heardByOld = 0, heardByNew = 0;
    auto& o = world.create("o");
    // While the object is inactive onCreate is held back, so heard and listens are set before it
    // reads them.
    o.setActive(false);
    auto& old = o.addComponent<Listener>();
    old.heard = &heardByOld, old.listens = true;
    o.setActive(true);
    o.sendMessage("Ping");
    world.engine().destroy(old);
    world.step();
    auto& fresh = o.addComponent<Listener>(); // most likely where the old one was
    fresh.heard = &heardByNew;
    // fresh registered no handler, since listens was false when it was created. Only a handler
    // left over from old could raise heardByNew.
    o.sendMessage("Ping", {}, MessageScope::Self, Receiver::NotRequired);
    EXPECT_EQ(heardByOld, 1);
    EXPECT_EQ(heardByNew, 0);
    EXPECT_FALSE(fresh.handlesMessage("Ping"));
}
