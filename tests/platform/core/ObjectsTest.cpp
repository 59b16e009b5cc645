// Objects, Refs, named messages, finding, templates and transforms.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks objects and what hangs on them: message scopes, Refs, lookup, templates, transforms and
// the random source. Health counts the messages it hears and sums their arguments, so a test can
// tell who was reached and with what. It registers its handler in onCreate, so it hears nothing
// until its object has been active. Most tests build a small tree in a fresh TestWorld and compare
// the result with values worked out by hand.
struct Health : Component {
    float taken = 0;
    int calls = 0;
    void onCreate() override {
        onMessage("Damage", [this](const MessageArg& a) {
            taken += messageFloat(a);
            ++calls;
        });
    }
};

// Compares each coordinate on its own, so a failure shows which one is off; the tolerance absorbs
// rounding in rotations.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST(Messages, ScopesReachTheRightObjects) {
    TestWorld world;
    auto& top = world.create("top");
    auto& middle = world.create("middle", &top.transform());
    auto& bottom = world.create("bottom", &middle.transform());
    auto& topHealth = top.addComponent<Health>();
    auto& bottomHealth = bottom.addComponent<Health>();

    // middle has no Health, so its rows show what a scope passes on. Upwards from it reaches top
    // but not bottom, Children the reverse, and Self nobody. Both wider scopes include the target
    // itself.
    struct Case {
        GameObject* target;
        MessageScope scope;
        int topCalls, bottomCalls;
    } cases[] = {
        {&middle, MessageScope::Self, 0, 0},    {&bottom, MessageScope::Self, 0, 1},
        {&bottom, MessageScope::Upwards, 1, 1}, {&middle, MessageScope::Upwards, 1, 0},
        {&top, MessageScope::Children, 1, 1},   {&middle, MessageScope::Children, 0, 1},
    };
    for (const auto& c : cases) {
        // Only the call counts restart with each row; taken keeps adding up for the check after
        // the loop.
        topHealth.calls = bottomHealth.calls = 0;
        // The first row reaches no handler, which would be logged as an error if a receiver were
        // required.
        c.target->sendMessage("Damage", 10.0f, c.scope, Receiver::NotRequired);
        EXPECT_EQ(topHealth.calls, c.topCalls) << c.target->name() << " scope " << static_cast<int>(c.scope);
        EXPECT_EQ(bottomHealth.calls, c.bottomCalls) << c.target->name() << " scope " << static_cast<int>(c.scope);
    }
    bottom.sendMessage("Damage", 7, MessageScope::Self);
    // Four of the six rows reach bottom with 10 each, and the last message adds 7, which makes 47.
    EXPECT_FLOAT_EQ(bottomHealth.taken, 4 * 10 + 7) << "an int argument reads as a float";
}

TEST(Messages, MissingReceiverIsAnErrorOnlyWhenRequired) {
    TestWorld world;
    auto& object = world.create("crate");
    object.sendMessage("Damage", 5.0f, MessageScope::Upwards, Receiver::NotRequired);
    EXPECT_TRUE(world.log().errors().empty());
    object.sendMessage("Damage", 5.0f, MessageScope::Self, Receiver::Required);
    ASSERT_EQ(world.log().errors().size(), 1u);
    // The error has to name the message, so that a missing handler can be traced from the log.
    EXPECT_NE(world.log().errors()[0].find("Damage"), std::string::npos);

    auto& health = object.addComponent<Health>();
    object.setActive(false);
    object.sendMessage("Damage", 5.0f, MessageScope::Self, Receiver::NotRequired);
    EXPECT_EQ(health.calls, 0) << "inactive objects get no messages";
}

TEST(Objects, RefsReadNullAfterDestructionAndSurviveCopies) {
    TestWorld world;
    auto& object = world.create("a");
    auto& health = object.addComponent<Health>();
    Ref<GameObject> objectRef(object);
    Ref<Health> healthRef(health);
    // Destroying the object must also clear Refs to its component, whether they are typed as the
    // component or as its base.
    Ref<Component> asBase = healthRef;
    Ref<GameObject> empty;
    EXPECT_FALSE(empty);
    EXPECT_TRUE(objectRef && healthRef && asBase);
    world.engine().destroy(object);
    world.step();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(healthRef);
    EXPECT_FALSE(asBase);
    EXPECT_EQ(healthRef.get(), nullptr);
}

TEST(Objects, FindByNameAndTagSeesActiveObjectsOnly) {
    TestWorld world;
    auto& player = world.create("playerController");
    player.setTag("Player");
    auto& enemy1 = world.create("enemy");
    enemy1.setTag("Enemy");
    auto& enemy2 = world.create("enemy");
    enemy2.setTag("Enemy");
    enemy2.setActive(false);
    EXPECT_EQ(world.engine().find("playerController"), &player);
    EXPECT_EQ(world.engine().findWithTag("Player"), &player);
    // enemy2 has the same tag but is inactive, so only enemy1 is counted.
    EXPECT_EQ(world.engine().findAllWithTag("Enemy").size(), 1u);
    EXPECT_EQ(world.engine().find("nobody"), nullptr);
    // This lookup searches below the transform, and player has no children yet.
    EXPECT_EQ(player.transform().find("x"), nullptr);
    auto& gun = world.create("Gun", &world.create("Body", &player.transform()).transform());
    gun.setActive(false);
    EXPECT_EQ(player.transform().find("Body/Gun"), &gun.transform()) << "child lookup includes inactive ones";
}

TEST(Objects, TemplatesBuildAFreshPlacedTreeBeforeWaking) {
    TestWorld world;
    // Starts at a value that neither placement below uses, so a match proves that onCreate ran and
    // wrote it.
    Vec3 seenAtCreate{-1};
    struct PoseProbe : Component {
        Vec3* seen;
        void onCreate() override { *seen = transform().position(); }
    };
    world.engine().resources().emplace<Template>(
        "Rocket", Template{[&](GameObject& root) {
            // seen is assigned after addComponent returns, so onCreate must not run before the
            // builder has finished, or it would write through an unset pointer.
            root.addComponent<PoseProbe>().seen = &seenAtCreate;
            world.engine().createObject("Flame", &root.transform()).transform().setLocalPosition({0, 0, -1});
        }});
    GameObject* a = world.engine().instantiate("Rocket", {1, 2, 3}, angleAxis(90, axis::up));
    expectNear(seenAtCreate, {1, 2, 3});
    // Each instantiation runs the builder again, so b is a separate tree, with its own pose
    // already in place when its probe wakes.
    GameObject* b = world.engine().instantiate("Rocket", {0, 0, 0}, identityRotation());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    expectNear(seenAtCreate, {0, 0, 0});
    // The flame's offset (0, 0, -1) turns into (-1, 0, 0), and adding the root's (1, 2, 3) gives
    // (0, 2, 3).
    expectNear(a->transform().find("Flame")->position(), {0, 2, 3}); // -Z local is -X world after the turn
    EXPECT_EQ(world.engine().instantiate("Missing", {}, identityRotation()), nullptr);
    // An unknown template gives null and one logged error; the two successful calls logged none.
    EXPECT_EQ(world.log().errors().size(), 1u);
}

TEST(Transforms, WorldAndLocalFramesAgree) {
    TestWorld world;
    auto& parent = world.create("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(angleAxis(90, axis::up));
    parent.transform().setLocalScale({2, 2, 2});
    auto& child = world.create("child", &parent.transform());
    child.transform().setLocalPosition({0, 0, 1});

    // Scale comes first, then rotation, then position: (0, 0, 1) grows to (0, 0, 2), turns to (2,
    // 0, 0) and moves to (12, 0, 0).
    expectNear(child.transform().position(), {12, 0, 0});
    expectNear(child.transform().forward(), axis::right);
    expectNear(parent.transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
    // A direction is turned but neither scaled nor moved, so it keeps length 1 under a parent
    // scaled by 2.
    expectNear(parent.transform().transformDirection(axis::forward), axis::right);

    child.transform().setPosition({10, 4, 0});
    // The child is 4 above the parent in the world. The turn about up leaves that offset alone,
    // and the parent's scale of 2 halves it.
    expectNear(child.transform().localPosition(), {0, 2, 0});
    child.transform().setParent(nullptr);
    expectNear(child.transform().position(), {10, 4, 0}); // re-parenting keeps the world pose
    // The scale that came from the parent is now the child's own, so its size in the world has not
    // changed.
    expectNear(child.transform().lossyScale(), {2, 2, 2});
}

// Worked by hand. Positive turns follow the left hand: about Z right goes to
// up, about X up goes to forward (so forward dips down), about Y forward goes
// to right. With c30 = s60 = sqrt3/2 and s30 = c60 = 1/2, Euler (30, 60, 90):
//   right   --Z 90--> (0, 1, 0)  --X 30--> (0, c30, s30)   = (0, sqrt3/2, 1/2)
//           --Y 60--> (z*s60, y, z*c60)                      = (sqrt3/4, sqrt3/2, 1/4)
//   up      --Z 90--> (-1, 0, 0) --X 30--> (-1, 0, 0)
//           --Y 60--> (x*c60, 0, -x*s60)                     = (-1/2, 0, sqrt3/2)
//   forward --Z 90--> (0, 0, 1)  --X 30--> (0, -s30, c30)   = (0, -1/2, sqrt3/2)
//           --Y 60--> (z*s60, y, z*c60)                      = (3/4, -1/2, sqrt3/4)
// Any other order, or the angles fed to the wrong axes, moves these vectors.
TEST(Transforms, EulerAnglesApplyZThenXThenY) {
    const float r3 = std::sqrt(3.0f);
    struct Case {
        Vec3 euler;
        Vec3 local; // a direction in the object's own frame
        Vec3 world; // where the rotation takes it
    };
    // The first three rows turn about a single axis and fix the sign of each; the other three are
    // the vectors worked out above.
    const Case cases[] = {
        {{90, 0, 0}, axis::forward, {0, -1, 0}},      {{0, 90, 0}, axis::forward, {1, 0, 0}},
        {{0, 0, 90}, axis::right, {0, 1, 0}},         {{30, 60, 90}, axis::right, {r3 / 4, r3 / 2, 0.25f}},
        {{30, 60, 90}, axis::up, {-0.5f, 0, r3 / 2}}, {{30, 60, 90}, axis::forward, {0.75f, -0.5f, r3 / 4}},
    };
    TestWorld world;
    auto& t = world.create("t").transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        // Tests the conversion alone first, then the same angles through a transform, so a failure
        // shows which of the two is wrong.
        expectNear(fromEuler(c.euler) * c.local, c.world);
        t.setEulerAngles(c.euler);
        expectNear(t.rotation() * c.local, c.world);
        // At 90 degrees about X the Y and Z turns share one axis, so many triples describe the
        // same rotation. The getter still has to return the one that was set.
        expectNear(t.eulerAngles(), c.euler, 1e-3f);
    }
    const Vec3 roundTrips[] = {{0, 0, 0},    {30, 0, 0},    {0, 45, 0},  {0, 0, 60},
                               {10, 20, 30}, {350, 200, 5}, {30, 60, 90}};
    for (const Vec3& e : roundTrips) {
        const Quat q = fromEuler(e);
        const Quat back = fromEuler(toEuler(q));
        // The rotations are compared, not the angles, since 350 may come back as -10. q and -q are
        // the same rotation, so their dot product may be 1 or -1.
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

TEST(Transforms, RotateLookAtAndSiblings) {
    TestWorld world;
    auto& t = world.create("t").transform();
    t.lookAt({0, 0, -5});
    expectNear(t.forward(), {0, 0, -1});
    t.rotate({0, 90, 0});
    // The turn is added to the current facing: 90 degrees about up takes forward to right, and so
    // -Z to -X.
    expectNear(t.forward(), {-1, 0, 0});
    t.setPosition({1, 0, 0});
    t.rotateAround({0, 0, 0}, axis::up, 90);
    // The position circles the given point: (1, 0, 0) goes a quarter turn about up to (0, 0, -1).
    expectNear(t.position(), {0, 0, -1});

    auto& parent = world.create("parent").transform();
    auto& a = world.create("a", &parent).transform();
    auto& b = world.create("b", &parent).transform();
    auto& c = world.create("c", &parent).transform();
    // The order goes from a, b, c to b, c, a here, and to c, b, a once c is moved to the front.
    a.setAsLastSibling();
    EXPECT_EQ(parent.child(0).gameObject().name(), "b");
    EXPECT_EQ(a.siblingIndex(), 2);
    c.setAsFirstSibling();
    EXPECT_EQ(parent.child(0).gameObject().name(), "c");
    EXPECT_EQ(b.siblingIndex(), 1);
}

TEST(RandomSource, RangesAndSeeds) {
    Random a(42), b(42);
    for (int i = 0; i < 20000; ++i) {
        const int n = a.range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3);
        ASSERT_EQ(n, b.range(0, 3));
        const float f = a.range(0.0f, 1.0f);
        // The result is dropped, but the draw is needed: b has to consume as much as a, or the
        // next integers would no longer match.
        b.range(0.0f, 1.0f);
        ASSERT_GE(f, 0);
        ASSERT_LE(f, 1);
        const Vec3 p = a.insideUnitSphere();
        b.insideUnitSphere();
        ASSERT_LE(glm::length(p), 1.0001f);
    }
    EXPECT_EQ(a.range(5, 5), 5) << "an empty integer range gives its bottom";
    Random small(7);
    bool both = false, low = false, high = false;
    for (int i = 0; i < 100000 && !both; ++i) {
        // Floats just above 1 lie about 1.2e-7 apart, so this range holds only nine values and
        // both ends should turn up soon.
        const float f = small.range(1.0f, 1.0f + 1e-6f);
        low |= f == 1.0f;
        high |= f == 1.0f + 1e-6f;
        both = low && high;
    }
    EXPECT_TRUE(both) << "both ends of a float range come up";
}

// The draws of a seed are pinned, so a replay recorded with one standard
// library plays back with another: the standard fixes the generator's bits,
// and the ranges are mapped from them by our own code.
TEST(RandomSource, DrawsOfASeedAreTheSameEverywhere) {
    Random r(42);
    std::vector<int> ints;
    // Integers and floats come from one generator, so swapping these loops or changing their
    // counts would change the values expected below.
    for (int i = 0; i < 6; ++i) ints.push_back(r.range(0, 1000));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(r.range(-1.0f, 1.0f));
    EXPECT_EQ(ints, (std::vector<int>{406, 824, 450, 662, 381, 428}));
    EXPECT_EQ(floats, (std::vector<float>{0.582941294f, -0.698296666f, -0.771098614f}));
}

TEST(RandomSource, EndsOfChanceAndOfTheIntegerRange) {
    Random r(3);
    bool wide = false;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(r.chance(1.0f));
        ASSERT_FALSE(r.chance(0.0f));
        // The distance between these bounds is 2^32 - 1, which does not fit in an int. The upper
        // bound itself is excluded.
        const int n = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        ASSERT_LT(n, std::numeric_limits<int>::max());
        // About a quarter of the range lies below this mark, so ten thousand even draws are all
        // but certain to pass it.
        wide |= n < -1000000000;
    }
    EXPECT_TRUE(wide) << "the whole integer range is drawn from, not its wrapped span";
}
