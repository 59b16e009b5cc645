// The person bot at the rockets shop: with its plain rockets and guided
// stock spent it presses GUIDED once, as a player would to see what is
// there, and without the cash to buy it asks for the rewarded video only when
// allowed to (--ads), once a visit; then it closes the shop and plays on.

#include "content/Autoplay.h"
#include "content/Advertising.h"
#include "content/Content.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/RPG.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct VideoCase {
    const char* name;
    bool ads;
};

class PersonShop : public testing::TestWithParam<VideoCase> {};

TEST_P(PersonShop, AsksForARewardedVideoOnlyWhenAdsAreAllowed) {
    testing_support::TestWorld world;
    GameManager::countLevelFail = 0;
    content::registerContent(world.engine());
    content::addAdvertising(world.engine()); // as the first scene brings it
    world.prefs().setInt("CurrentLevel", 1);
    auto report = std::make_shared<content::AutoplayReport>();
    content::startAutoplay(world.engine(), report, nullptr, content::DemoHands{true, GetParam().ads, 1}, true);
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    ASSERT_TRUE(world.stepUntil([&] { return GameManager::ins && !GameManager::ins->timeStop; }, 30));
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().findObjectOfType<RPG>() != nullptr; }, 2));
    auto* launcher = world.engine().findObjectOfType<RPG>();
    world.advance(5); // the ad networks start and load a video meanwhile
    // The plain rockets spent, as the HUD tells them: the clip and the reserve the readout shows.
    launcher->currentammo = launcher->ammo = 0;
    world.engine().findObjectOfType<weaponselector>()->UpdateCurrentWeaponAmmo(0);
    GlobalValue::setSeekerRockets(world.engine(), 0);
    GlobalValue::setCash(world.engine(), 0);

    bool shopSeen = false;
    ASSERT_TRUE(world.stepUntil(
        [&] {
            const auto* shop = world.engine().find("pnlRockets");
            const bool open = shop && shop->activeInHierarchy();
            shopSeen = shopSeen || open;
            return shopSeen && !open && world.time().timeScale == 1;
        },
        40))
        << (shopSeen ? "the shop stayed open" : "the shop never opened");
    // Once a visit: a video that does not come is not asked for again and again.
    EXPECT_EQ(world.log().count("Demo: pressing btnWatch"), GetParam().ads ? 1u : 0u);
    EXPECT_EQ(GlobalValue::Cash(world.engine()), 0);
    if (!GetParam().ads) {
        EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, PersonShop, testing::Values(VideoCase{"Allowed", true}, VideoCase{"NotAllowed", false}),
                         [](const testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

} // namespace
