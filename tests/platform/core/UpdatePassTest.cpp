// The per-frame passes walk components in runs of one class; whatever the
// classes, each component gets its hook once, in the order it joined, and
// the hook its own class defines.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

using Calls = std::vector<std::string>;

// Notes "name" on update and "name late" / "name fixed" on the other hooks,
// then runs `during` once, from inside the pass.
struct Noter : Component {
    Noter(Calls& calls, std::string name) : calls(calls), name(std::move(name)) {}
    Calls& calls;
    std::string name;
    std::function<void()> during;
    void onUpdate() override {
        calls.push_back(name);
        if (during) std::exchange(during, nullptr)();
    }
    void onLateUpdate() override { calls.push_back(name + " late"); }
    void onFixedUpdate() override { calls.push_back(name + " fixed"); }
};
// The same behaviour under other class names, so neighbours differ in class.
struct OtherNoter : Noter {
    using Noter::Noter;
};
struct ThirdNoter : Noter {
    using Noter::Noter;
};

// Only the base overrides the hook; the second class overrides it again.
struct Greeter : Component {
    explicit Greeter(Calls& calls) : calls(calls) {}
    Calls& calls;
    void onUpdate() override { calls.push_back("greeter"); }
};
struct QuietGreeter : Greeter {
    using Greeter::Greeter;
};
struct LoudGreeter : Greeter {
    using Greeter::Greeter;
    void onUpdate() override { calls.push_back("loud"); }
};

template <class T>
T& add(TestWorld& world, Calls& calls, const std::string& name) {
    return world.create(name).addComponent<T>(calls, name);
}

Calls updatesOnly(const Calls& calls) {
    Calls updates;
    for (const auto& c : calls)
        if (c.find(' ') == std::string::npos) updates.push_back(c);
    return updates;
}

} // namespace

TEST(UpdatePass, EveryHookKeepsTheOrderComponentsJoinedInAcrossClasses) {
    Calls calls;
    TestWorld world;
    world.time().fixedDeltaTime = TestWorld::frameSeconds; // one fixed step a frame
    add<Noter>(world, calls, "a1");
    auto& a2 = add<Noter>(world, calls, "a2");
    auto& b1 = add<OtherNoter>(world, calls, "b1");
    add<Noter>(world, calls, "a3");
    auto& c1 = add<ThirdNoter>(world, calls, "c1");
    add<OtherNoter>(world, calls, "b2");
    world.step(); // starts them
    calls.clear();
    world.step();
    const Calls order{"a1", "a2", "b1", "a3", "c1", "b2"};
    Calls fixed, late;
    for (const auto& name : order) fixed.push_back(name + " fixed"), late.push_back(name + " late");
    Calls expected = fixed;
    expected.insert(expected.end(), order.begin(), order.end());
    expected.insert(expected.end(), late.begin(), late.end());
    EXPECT_EQ(calls, expected);

    // Leaving brings a1 and a3 together; a newcomer of a class seen earlier
    // still comes last.
    world.engine().destroy(a2.gameObject());
    b1.setEnabled(false);
    add<Noter>(world, calls, "a4");
    world.step(2);
    calls.clear();
    world.step();
    EXPECT_EQ(updatesOnly(calls), (Calls{"a1", "a3", "c1", "b2", "a4"}));

    b1.setEnabled(true);  // back, at the end
    c1.setEnabled(false); // found where the squeeze moved it
    world.step();
    calls.clear();
    world.step();
    EXPECT_EQ(updatesOnly(calls), (Calls{"a1", "a3", "b2", "a4", "b1"}));
}

TEST(UpdatePass, ChangesMadeDuringThePassAreSeenAtOnceOrFromTheNextFrame) {
    Calls calls;
    TestWorld world;
    world.time().fixedDeltaTime = 10; // no fixed steps here
    auto& first = add<Noter>(world, calls, "first");
    auto& second = add<Noter>(world, calls, "second");
    auto& third = add<OtherNoter>(world, calls, "third");
    auto& fourth = add<OtherNoter>(world, calls, "fourth");
    world.step();
    fourth.setEnabled(false);
    world.step(); // the list is now a run of first and second, then one of third

    // Stopped by a neighbour of its own run: no update this frame. Enabled
    // again during the pass: it lengthens the run not walked yet, and waits
    // for the next frame all the same.
    first.during = [&] {
        second.setEnabled(false);
        fourth.setEnabled(true);
    };
    third.during = [&] { world.engine().destroy(third); };
    calls.clear();
    world.step();
    EXPECT_EQ(updatesOnly(calls), (Calls{"first", "third"}));
    calls.clear();
    world.step();
    EXPECT_EQ(updatesOnly(calls), (Calls{"first", "fourth"}));
}

TEST(UpdatePass, EachComponentGetsTheHookOfTheClassItWasMadeAs) {
    Calls calls;
    TestWorld world;
    world.create("plain").addComponent<Greeter>(calls);
    world.create("quiet").addComponent<QuietGreeter>(calls);
    world.create("loud").addComponent<LoudGreeter>(calls);
    world.create("quiet again").addComponent<QuietGreeter>(calls);
    world.step();
    calls.clear();
    world.step();
    EXPECT_EQ(calls, (Calls{"greeter", "greeter", "loud", "greeter"}));
}
