// Persistent player values: defaults on a fresh install, read-through to the
// store, and survival across a restart.
#include "game/play/GlobalValue.h"

#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using testing_support::TestWorld;

namespace {

// Ties one stored key to its getter and setter, so that each test can loop over the values. The
// absent field is what the getter returns while nothing is stored under the key.
struct ValueCase {
    const char* key;
    int absent;
    int (*get)(const engine::Engine&);
    void (*set)(const engine::Engine&, int);
};

// The first column is the literal key in the store. It need not match the accessor's name: Cash
// lives under "coins".
const ValueCase valueCases[] = {
    {"coins", 0, &GlobalValue::Cash, &GlobalValue::setCash},
    {"PlayerIndex", 0, &GlobalValue::PlayerId, &GlobalValue::setPlayerId},
    {"CurrentLevel", 1, &GlobalValue::CurrentLevel, &GlobalValue::setCurrentLevel},
    {"SeekerRockets", 1, &GlobalValue::SeekerRockets, &GlobalValue::setSeekerRockets},
};

} // namespace

TEST(GlobalValue, FreshInstallReadsDefaultsAndWritesNothing) {
    TestWorld world;
    for (const auto& c : valueCases) {
        EXPECT_EQ(c.get(world.engine()), c.absent) << c.key;
        EXPECT_FALSE(world.prefs().has(c.key)) << c.key << " was written by a read";
    }
}

TEST(GlobalValue, EachValueUsesItsOwnKeyAndSurvivesARestart) {
    TestWorld world;
    int value = 250;
    // Gives the keys 250, 251, 252 and 253. Two values sharing a key would leave the later number
    // in both, and the checks below would catch it.
    for (const auto& c : valueCases) c.set(world.engine(), value++);
    world.reopenPrefs();
    value = 250;
    for (const auto& c : valueCases) {
        // The fallback -99 is no expected value, so a missing key can't pass for a stored one.
        EXPECT_EQ(world.prefs().getInt(c.key, -99), value) << c.key;
        EXPECT_EQ(c.get(world.engine()), value) << c.key;
        ++value;
    }
}

TEST(GlobalValue, ReadsWhatOthersWroteUnderTheSameKeyAndStoresZeroAsZero) {
    TestWorld world;
    // Read once first, so a value kept from an earlier read would show.
    int value = 40;
    for (const auto& c : valueCases) {
        EXPECT_EQ(c.get(world.engine()), c.absent) << c.key;
        // Writes to the store directly, past the setter, so the getter finds the number only by
        // reading the store again.
        world.prefs().setInt(c.key, value);
        EXPECT_EQ(c.get(world.engine()), value) << c.key << " did not read the store again";
        ++value;
    }

    GlobalValue::setSeekerRockets(world.engine(), 0);
    EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 0) << "0 is a value, not the absent default";
    GlobalValue::setCash(world.engine(), -5);
    EXPECT_EQ(GlobalValue::Cash(world.engine()), -5) << "values are not clamped";
}

TEST(GlobalValue, WithoutAStoreGetsDefaultAndSetsAreDropped) {
    TestWorld world;
    // From here the engine has no store: the setter logs instead of writing, and the getter falls
    // back to its default of 0.
    world.engine().setPrefs(nullptr);
    GlobalValue::setCash(world.engine(), 300);
    EXPECT_EQ(GlobalValue::Cash(world.engine()), 0);
    EXPECT_TRUE(world.log().contains("not saved"));
    // The store is attached again to show that the dropped 300 was not kept back and written
    // later.
    world.engine().setPrefs(&world.prefs());
    EXPECT_FALSE(world.prefs().has("coins"));
}
