// The bot at the rockets shop: a bomber calls for a guided rocket, and with
// the stock spent the guided button opens the shop. The bot goes there only
// with the cash to buy, buys and plays on; without it, it fires plain rockets.

#include "content/Autoplay.h"
#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/RPG.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestWorld;

// One run of the test: the cash the bot holds once the level is running, and whether a purchase is
// expected from it.
struct ShopCase {
    const char* name;
    int cash;
    bool buys;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside ShopCase; a
// failing run then shows the case's name rather than its raw bytes.
void PrintTo(const ShopCase& c, std::ostream* out) { *out << c.name; }

class AutoplayShop : public testing::TestWithParam<ShopCase> {};

// Gives the level number counted from 1, the form CurrentLevel is stored in: a match at index 0
// returns 1. With no rocket level in the table the result is 0.
int firstRocketLevel() {
    for (int i = 0; i < content::levelCount(); ++i)
        if (content::levelDesigns()[static_cast<std::size_t>(i)].weapon == content::LevelWeapon::Rocket) return i + 1;
    return 0;
}

TEST_P(AutoplayShop, TheBotBuysGuidedRocketsOnlyWithTheCashForThem) {
    TestWorld world;
    // The counter is static and outlives the world, so failures counted by an earlier test would
    // otherwise carry over into this one.
    GameManager::countLevelFail = 0;
    content::registerContent(world.engine());
    world.prefs().setInt("CurrentLevel", firstRocketLevel());
    auto report = std::make_shared<content::AutoplayReport>();
    content::startAutoplay(world.engine(), report, nullptr);
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    // The check of ins comes first because the predicate may run before the level controller
    // exists.
    ASSERT_TRUE(world.stepUntil([&] { return GameManager::ins && !GameManager::ins->timeStop; }, 30));
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().findObjectOfType<RPG>() != nullptr; }, 2));
    auto* launcher = world.engine().findObjectOfType<RPG>();
    // Counting both numbers together means that rounds moving from one to the other do not look
    // like a shot; only a fired rocket lowers the sum.
    const int plainAtStart = launcher->currentammo + launcher->ammo;
    // Stock and cash are set only now, with the level running and the launcher found, so they
    // replace whatever the start of the level left there.
    GlobalValue::setSeekerRockets(world.engine(), 0);
    GlobalValue::setCash(world.engine(), GetParam().cash);

    bool shopSeen = false;
    // The two kinds of case end differently. A buying bot is done when the shop has been open and
    // is closed again; a bot without enough cash is done at its first plain rocket.
    const bool done = world.stepUntil(
        [&] {
            const auto* shop = world.engine().find("pnlRockets");
            const bool open = shop && shop->activeInHierarchy();
            // Remembers an opening that is already over. Without it the closed shop of the first
            // frame could not be told from one closed after a purchase.
            shopSeen = shopSeen || open;
            return GetParam().buys ? shopSeen && !open : launcher->currentammo + launcher->ammo < plainAtStart;
        },
        20);
    ASSERT_TRUE(done) << (GetParam().buys ? "the shop never opened, or stayed open" : "no plain rocket fired");
    EXPECT_EQ(shopSeen, GetParam().buys);
    EXPECT_FLOAT_EQ(world.time().timeScale, 1) << "the level did not go on at full speed";
    const int price = GameManager::ins->buyRocketPrice;
    if (GetParam().buys) {
        EXPECT_EQ(GlobalValue::Cash(world.engine()), GetParam().cash - price);
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), GameManager::rocketsPerPurchase);
    } else {
        EXPECT_EQ(GlobalValue::Cash(world.engine()), GetParam().cash);
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 0);
    }
}

// 1000 expects no purchase while 5000 does, so a bot that starts spending its last coin fails the
// last case.
INSTANTIATE_TEST_SUITE_P(Cash, AutoplayShop,
                         testing::Values(ShopCase{"Plenty", 5000, true}, ShopCase{"None", 0, false},
                                         ShopCase{"ExactlyThePrice", 1000, false}),
                         [](const testing::TestParamInfo<ShopCase>& info) { return info.param.name; });

} // namespace
