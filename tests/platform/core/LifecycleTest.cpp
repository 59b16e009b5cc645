// The order in which the engine calls components, through real frames.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Records every hook it sees as "name:hook".
struct Journal {
    // Holds the hooks of all probes that share the journal, in call order.
    std::vector<std::string> entries;
    // Returns one probe's hooks with the prefix cut off, so "a:start" gives "start" for "a".
    // Matching the colon too keeps "p" from picking up entries of a probe called "parent".
    std::vector<std::string> of(const std::string& name) const {
        std::vector<std::string> mine;
        for (const auto& e : entries)
            if (e.rfind(name + ":", 0) == 0) mine.push_back(e.substr(name.size() + 1));
        return mine;
    }
};

// Keeps the journal by reference, so a test has to declare the journal before the world that owns
// the probe.
class Probe : public Component {
public:
    Probe(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onFixedUpdate() override { note("fixed"); }
    void onUpdate() override {
        note("update");
        // The member is emptied before the call, so later updates do not run the callback again.
        if (onFirstUpdate) std::exchange(onFirstUpdate, nullptr)();
    }
    void onLateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

    // Lets a test change the scene in the middle of a frame, while updates are running.
    std::function<void()> onFirstUpdate;

private:
    void note(const char* hook) { journal_.entries.push_back(name_ + ":" + hook); }
    Journal& journal_;
    std::string name_;
};

using Hooks = std::vector<std::string>;

} // namespace

TEST(Lifecycle, StartComesBeforeAnyUpdateFixedOrNot) {
    Journal journal; // outlives the world, whose teardown still reports
    TestWorld world;
    world.time().fixedDeltaTime = 1.0f / 60.0f;
    world.create("a").addComponent<Probe>(journal, "a");
    EXPECT_EQ(journal.of("a"), (Hooks{"create", "enable"}));

    world.step();
    // One real frame of 1/60 s holds exactly one fixed step, but a component
    // joins the fixed steps only once it has started.
    EXPECT_EQ(journal.of("a"), (Hooks{"create", "enable", "start", "update", "late"}));
    world.step();
    // By the second frame the component has started, so its fixed step now runs, ahead of the
    // update.
    EXPECT_EQ(journal.of("a"), (Hooks{"create", "enable", "start", "update", "late", "fixed", "update", "late"}));
}

TEST(Lifecycle, FixedStepsFollowScaledTime) {
    Journal journal;
    TestWorld world;
    world.time().fixedDeltaTime = 0.02f;
    world.create("a").addComponent<Probe>(journal, "a");
    world.advance(1.0f); // 60 frames of real time
    auto hooks = journal.of("a");
    // One second in steps of 0.02 s makes 50; the margin of one allows for a step falling just
    // either side of the end.
    EXPECT_NEAR(std::count(hooks.begin(), hooks.end(), "fixed"), 50, 1);

    journal.entries.clear();
    world.time().timeScale = 0.5f;
    world.advance(1.0f);
    hooks = journal.of("a");
    // At half speed one real second is 0.5 s of game time, and 0.5 / 0.02 = 25 steps. Updates
    // follow frames, not game time, so there are still 60.
    EXPECT_NEAR(std::count(hooks.begin(), hooks.end(), "fixed"), 25, 1);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "update"), 60);
}

TEST(Lifecycle, ObjectCreatedInactiveWakesOnFirstActivation) {
    Journal journal;
    TestWorld world;
    auto& object = world.create("a");
    object.setActive(false);
    object.addComponent<Probe>(journal, "a");
    world.step(3);
    // Not even create is reported while the object has never been active.
    EXPECT_TRUE(journal.entries.empty());

    object.setActive(true);
    // Both hooks run inside setActive, before any frame; start waits for the next step.
    EXPECT_EQ(journal.of("a"), (Hooks{"create", "enable"}));
    world.step();
    EXPECT_EQ(journal.of("a").at(2), "start");

    object.setActive(false);
    object.setActive(true);
    world.step();
    const auto hooks = journal.of("a");
    // Create and start happen once; enable and disable pair up.
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "create"), 1);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "start"), 1);
    // One enable comes from the first activation and one from switching off and on again. The
    // world still stands here, so the second has no disable yet.
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "enable"), 2);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "disable"), 1);
}

TEST(Lifecycle, ChildOfInactiveParentFollowsTheParent) {
    Journal journal;
    TestWorld world;
    auto& parent = world.create("parent");
    parent.setActive(false);
    auto& child = world.create("child", &parent.transform());
    child.addComponent<Probe>(journal, "child");
    // The child's own flag stays on; it is the parent that holds it back, and with it the hooks of
    // the component.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(journal.entries.empty());
    parent.setActive(true);
    EXPECT_EQ(journal.of("child"), (Hooks{"create", "enable"}));
    parent.setActive(false);
    EXPECT_EQ(journal.of("child").back(), "disable");
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame) {
    Journal journal;
    TestWorld world;
    world.time().fixedDeltaTime = 10; // keep fixed steps out of this one
    auto& spawner = world.create("spawner").addComponent<Probe>(journal, "spawner");
    spawner.onFirstUpdate = [&] { world.create("late").addComponent<Probe>(journal, "late"); };
    world.step();
    // Creation and enabling happen at once inside the spawner's update, but the new object gets
    // neither start nor update in the frame that made it.
    EXPECT_EQ(journal.of("late"), (Hooks{"create", "enable"}));
    world.step();
    EXPECT_EQ(journal.of("late"), (Hooks{"create", "enable", "start", "update", "late"}));
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesButKeepsItsStart) {
    Journal journal;
    TestWorld world;
    world.time().fixedDeltaTime = 10;
    auto& probe = world.create("a").addComponent<Probe>(journal, "a");
    // Disabled before the first frame, so the probe has been created and enabled but has not
    // started.
    probe.setEnabled(false);
    world.step(2);
    EXPECT_EQ(journal.of("a"), (Hooks{"create", "enable", "disable"}));
    probe.setEnabled(true);
    world.step();
    // Start was put off, not lost: it follows the second enable, and create is not repeated.
    EXPECT_EQ(journal.of("a"), (Hooks{"create", "enable", "disable", "enable", "start", "update", "late"}));
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    Journal journal;
    TestWorld world;
    world.time().fixedDeltaTime = 10;
    auto& parent = world.create("p");
    parent.addComponent<Probe>(journal, "p");
    world.create("c", &parent.transform()).addComponent<Probe>(journal, "c");
    Ref<GameObject> parentRef(parent);
    world.step();
    // Drops the hooks of the first frame, so the lists below hold only what happens from the
    // destroy call on.
    journal.entries.clear();

    world.engine().destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the frame ends";
    EXPECT_TRUE(parent.destructionPending());
    // Lookup hides the object as soon as destruction is asked for, although a Ref still reaches
    // it.
    EXPECT_EQ(world.engine().find("p"), nullptr);
    world.step();
    EXPECT_FALSE(parentRef);
    // The doomed object still gets its updates in its last frame, and disable comes before
    // destroy. The child goes the same way with its parent.
    EXPECT_EQ(journal.of("p"), (Hooks{"update", "late", "disable", "destroy"}));
    EXPECT_EQ(journal.of("c"), (Hooks{"update", "late", "disable", "destroy"}));
    EXPECT_EQ(world.engine().objectCount(), 0u);
}

TEST(Lifecycle, DelayedDestroyWaitsForGameTime) {
    TestWorld world;
    auto& object = world.create("wreck");
    Ref<GameObject> ref(object);
    world.engine().destroy(object, 1.0f);
    // 0.9 s is short of the 1 s delay; the next 0.2 s brings the total to 1.1 s and past it.
    world.advance(0.9f);
    EXPECT_TRUE(ref);
    world.advance(0.2f);
    EXPECT_FALSE(ref);

    auto& slowed = world.create("slowed");
    Ref<GameObject> slowRef(slowed);
    world.time().timeScale = 0.0001f;
    world.engine().destroy(slowed, 1.0f);
    // Five real seconds at this scale are 5 * 0.0001 = 0.0005 s of game time.
    world.advance(5);
    EXPECT_TRUE(slowRef) << "a delay in game time barely moves while the game is slowed";
}

TEST(Lifecycle, DestroyingAComponentLeavesTheObject) {
    Journal journal;
    TestWorld world;
    auto& object = world.create("a");
    auto& probe = object.addComponent<Probe>(journal, "a");
    Ref<Probe> ref(probe);
    world.engine().destroy(probe);
    world.step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(object.getComponent<Probe>(), nullptr);
    EXPECT_EQ(journal.of("a").back(), "destroy");
}
