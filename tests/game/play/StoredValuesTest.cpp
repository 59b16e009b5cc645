// Player values come from a store anyone can edit, so a level must cope with
// every 32-bit value in it: the sums the level makes on them wrap like the
// 32-bit integers they are (the sanitizer build stops on a signed overflow).
#include "tests/game/play/PlayLevelScene.h"

#include <climits>

using play_test::PlayLevel;
using play_test::Row;

namespace {

constexpr int intMin = INT_MIN;
constexpr int intMax = INT_MAX;

} // namespace

// The level logs the stored player index plus one, so INT_MAX shows as -2147483648 and INT_MIN as
// -2147483647. A stored level counts from 1 and levelNo from 0: with two rows, 2 gives levelNo 1,
// while a number without a row gives a warning and row 0.
TEST_F(PlayLevel, ExtremeStoredLevelAndPlayerNumbersPlayTheFirstRowAndLogWrapped) {
    struct Case {
        int storedLevel;
        int storedPlayer;
        const char* warning; // empty: the stored level has a row
        const char* playerLine;
    };
    for (const Case c :
         {Case{intMin, intMax, "no level row for CurrentLevel -2147483648", "Player : -2147483648"},
          Case{intMax, intMin, "no level row for CurrentLevel 2147483647", "Player : -2147483647"},
          Case{-1, -1, "no level row for CurrentLevel -1", "Player : 0"}, Case{2, 0, "", "Player : 1"}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.storedLevel << ", player " << c.storedPlayer);
        // All cases share one world and one log, so a warning left by an earlier case would fail
        // the last one, which expects none.
        world.log().clear();
        // Two rows put stored level 2 in range. They have to be set before start(), as the scene
        // builder reads them while loading.
        rows = std::vector<Row>(2);
        world.prefs().setInt("CurrentLevel", c.storedLevel);
        world.prefs().setInt("PlayerIndex", c.storedPlayer);
        start();

        const bool warned = *c.warning != '\0';
        EXPECT_EQ(GameManager::levelNo, warned ? 0 : c.storedLevel - 1);
        if (warned) EXPECT_TRUE(world.log().contains(c.warning));
        else EXPECT_FALSE(world.log().contains("no level row"));
        EXPECT_TRUE(world.log().contains(c.playerLine));
        EXPECT_EQ(world.prefs().getInt("CurrentLevel", 0), c.storedLevel) << "the stored number is left as it was";
    }
}

// Sums past INT_MAX carry on from INT_MIN: INT_MAX + 500 is INT_MIN + 499, and three rockets on
// INT_MAX give INT_MIN + 2.
TEST_F(PlayLevel, CashAndRocketSumsOnExtremeStoredValuesWrap) {
    struct Case {
        const char* name;
        int storedCash;
        int storedRockets;
        std::function<void()> act;
        int cashAfter;
        int rocketsAfter;
    };
    const auto winLevel = [this] {
        destroyAllTargets(); // five targets: 500 cash
        advanceGame(6.1f);
    };
    const auto rocketReward = [] { UIManager::GetRockets.invoke(); };
    // The actions reach the level through the fixture and read gm only when called, so they act on
    // the level that start() has just rebuilt. In the double cash case the win lands exactly on
    // INT_MAX, and it is the second 500 that wraps.
    const Case cases[] = {
        {"level score on the most cash", intMax, 1, winLevel, intMin + 499, 1},
        {"level score on the least cash", intMin, 1, winLevel, intMin + 500, 1},
        {"level score on -1 cash", -1, 1, winLevel, 499, 1},
        {"double cash on the most cash", intMax - 500, 1,
         [winLevel] {
             winLevel();
             UIManager::coin2x.invoke();
         },
         intMin + 499, 1},
        {"rocket reward on the most rockets", 0, intMax, rocketReward, 0, intMin + 2},
        {"rocket reward on the least rockets", 0, intMin, rocketReward, 0, intMin + 3},
        {"rocket reward on -1 rockets", 0, -1, rocketReward, 0, 2},
        {"purchase on the most cash and rockets", intMax, intMax, [this] { gm->BuyRockets(); }, intMax - 1000,
         intMin + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty store, so nothing saved by the level before it counts
        // towards its sums.
        world.prefs().deleteAll();
        world.prefs().setInt("coins", c.storedCash);
        world.prefs().setInt("SeekerRockets", c.storedRockets);
        start();
        c.act();
        world.step();

        EXPECT_EQ(cash(), c.cashAfter);
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), c.rocketsAfter);
        EXPECT_EQ(txtTotalCash->text, std::to_string(c.cashAfter)) << "the HUD shows the stored value";
        EXPECT_EQ(txtGuidedRpg->text, std::to_string(c.rocketsAfter));
    }
}
