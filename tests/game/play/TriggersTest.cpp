// Checkpoint chains and tagged trigger callbacks, driven by real trigger
// contacts: a kinematic body moved through trigger volumes by code.
#include "game/play/Checkpoint.h"
#include "game/play/TriggerEventHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts the physics steps, to compare with the Stay callbacks.
struct StepCounter : Component {
    // Holds a reference to the caller's counter, which therefore has to outlive the component.
    explicit StepCounter(int& steps) : steps_(steps) {}
    void onFixedUpdate() override { ++steps_; }
    int& steps_;
};

// Movers are 1 wide and volumes 2, both centred on their position, so they overlap when their z
// values differ by less than 1.5. Volumes at 0, 10 and 20 can thus never share a mover, and -30 is
// clear of them all.
struct Triggers : ::testing::Test {
    // Declared before the world, so they are still there while its components and listeners are
    // torn down.
    int enters = 0, stays = 0, exits = 0, steps = 0;
    TestWorld world;

    GameObject& mover(const std::string& name, const std::string& tag, float z) {
        auto& o = world.create(name);
        o.setTag(tag);
        o.transform().setPosition({0, 0, z});
        o.addComponent<BoxCollider>().size = Vec3{1};
        auto& body = o.addComponent<Rigidbody>();
        // Kinematic and without gravity, the body stays where the test puts it.
        body.isKinematic = true;
        body.useGravity = false;
        return o;
    }
    // Built inactive, so its component can be set up before it wakes.
    GameObject& volume(const std::string& name, float z) {
        auto& o = world.create(name);
        o.setActive(false);
        o.transform().setPosition({0, 0, z});
        auto& c = o.addComponent<BoxCollider>();
        c.size = Vec3{2};
        c.isTrigger = true;
        return o;
    }
    // Places the object and runs long enough for two physics steps.
    void moveTo(GameObject& o, float z) {
        // The position is set outright, not travelled: a jump from -30 to 20 does not set off the
        // volumes in between.
        o.transform().setPosition({0, 0, z});
        world.step(3);
    }
    SoundPlayer& sounds() {
        auto& player = world.create("Sounds").addComponent<SoundPlayer>();
        player.playMusicOnStart = false;
        // Long enough to still be sounding when counted.
        auto chime = std::make_shared<AudioClip>("chime", std::vector<float>(8000 * 30), 8000);
        player.sounds = {{"Music", {}, 1}, {"Checkpoint", {chime}, 1}};
        return player;
    }
};

} // namespace

TEST_F(Triggers, CheckpointChainHandsOverToTheNextOne) {
    auto& player = sounds();
    // This counts effects still sounding. The chime lasts 30 s (8000 * 30 samples at 8000 a
    // second) and the test only some thirty frames, so the number is the total played so far.
    auto chimes = [&] { return player.effectsSource()->oneShotCount(); };
    auto& first = volume("checkpoint1", 0);
    auto& second = volume("checkpoint2", 10);
    auto& last = volume("checkpoint3", 20);
    first.addComponent<Checkpoint>().nextCheckpoint = second;
    second.addComponent<Checkpoint>().nextCheckpoint = last;
    last.addComponent<Checkpoint>().hasNext = false;
    // Only the first link is switched on by hand; each later one stays inactive until the link
    // before it is reached.
    first.setActive(true);
    auto& crate = mover("crate", "Untagged", -30);
    auto& hero = mover("player", "Player", -30);
    world.step();

    moveTo(crate, 0);
    EXPECT_TRUE(first.activeSelf()) << "only the tagged object counts";
    EXPECT_FALSE(second.activeSelf());
    EXPECT_EQ(chimes(), 0u);
    moveTo(crate, -30);

    // The player goes to the end of the chain first, to show that links cannot be taken out of
    // order.
    moveTo(hero, 20);
    EXPECT_FALSE(last.activeSelf()) << "an inactive link does not react";
    EXPECT_EQ(chimes(), 0u);

    moveTo(hero, 0);
    EXPECT_FALSE(first.activeSelf());
    EXPECT_TRUE(second.activeSelf());
    EXPECT_EQ(chimes(), 1u);
    world.step(10);
    EXPECT_EQ(chimes(), 1u) << "standing on it plays the chime once";

    moveTo(hero, 10);
    EXPECT_FALSE(second.activeSelf());
    EXPECT_TRUE(last.activeSelf());
    moveTo(hero, 20);
    EXPECT_FALSE(last.activeSelf());
    EXPECT_FALSE(first.activeSelf() || second.activeSelf()) << "the chain ends at the last link";
    EXPECT_EQ(chimes(), 3u);
}

// Enter and Stay share the steps inside between them: with 50 steps, one Enter and 49 Stays.
TEST_F(Triggers, TaggedObjectEntersStaysAndLeaves) {
    auto& zone = volume("zone", 0);
    auto& handler = zone.addComponent<TriggerEventHandler>();
    handler.Enter.add([this] { ++enters; });
    handler.Stay.add([this] { ++stays; });
    handler.Exit.add([this] { ++exits; });
    zone.setActive(true);
    world.create("steps").addComponent<StepCounter>(steps);
    auto& crate = mover("crate", "Untagged", -30);
    auto& hero = mover("player", "Player", -30);
    world.step();

    moveTo(crate, 0); // stays inside throughout: never counted
    // Taken once the crate is in place, so that only steps with the player inside are counted.
    const int stepsBefore = steps;
    hero.transform().setPosition({0, 0, 0});
    world.advance(1);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);
    // Read before the player is moved out; the frames run for the exit must add no Stay, or the
    // last check fails.
    const int stepsInside = steps - stepsBefore;
    hero.transform().setPosition({0, 0, -30});
    world.step(3);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    // One second holds about 50 physics steps of 0.02 s; the lower bound keeps the Stay comparison
    // from passing on a handful of them.
    EXPECT_GT(stepsInside, 40);
    EXPECT_EQ(stays, stepsInside - 1) << "Enter on the first step inside, Stay on every later one";
}
