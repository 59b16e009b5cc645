// The bot's feet: with the minigun it walks in on a ground target too far
// for its bullets, and stands once it is close enough.

#include "content/Autoplay.h"
#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/enemies/EnemyStats.h"
#include "game/enemies/PlaneCntrl.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

int firstMinigunLevel() {
    for (int i = 0; i < content::levelCount(); ++i)
        if (content::levelDesigns()[static_cast<std::size_t>(i)].weapon == content::LevelWeapon::MiniGun) return i + 1;
    return 0;
}

float flatDistance(const engine::Vec3& a, const engine::Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

struct FeetCase {
    const char* name;
    float distance; // metres from the player to the one ground target left
    bool walks;
};

void PrintTo(const FeetCase& c, std::ostream* out) { *out << c.name; }

class AutoplayFeet : public testing::TestWithParam<FeetCase> {};

TEST_P(AutoplayFeet, WithTheMinigunTheBotWalksInOnlyOnAFarGroundTarget) {
    testing_support::TestWorld world;
    GameManager::countLevelFail = 0;
    content::registerContent(world.engine());
    world.prefs().setInt("CurrentLevel", firstMinigunLevel());
    content::startAutoplay(world.engine(), std::make_shared<content::AutoplayReport>(), nullptr);
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    ASSERT_TRUE(world.stepUntil([&] { return GameManager::ins && !GameManager::ins->timeStop; }, 30));
    GameManager::ins->baseHealth = 1e9f;

    // Bombers come first to the bot: take every target but one ground
    // target away, and put that one where the case says.
    engine::GameObject* player = world.engine().find("playerController");
    ASSERT_TRUE(player);
    EnemyStats* kept = nullptr;
    for (EnemyStats* t : world.engine().findObjectsOfType<EnemyStats>()) {
        if (!kept && !t->gameObject().getComponent<PlaneCntrl>()) kept = t;
        else
            t->gameObject().sendMessage("Damage", 1000.0f, engine::MessageScope::Upwards,
                                        engine::Receiver::NotRequired);
    }
    ASSERT_TRUE(kept);
    const engine::Vec3 at = player->transform().position();
    kept->transform().setPosition({at.x, 0, at.z + GetParam().distance});
    world.step(2);

    // Less than the minigun needs to spin up and wear a target down.
    const float before = flatDistance(player->transform().position(), kept->transform().position());
    world.advance(1);
    ASSERT_FALSE(GameManager::ins->levelEnded());
    const float walked = before - flatDistance(player->transform().position(), kept->transform().position());
    if (GetParam().walks) EXPECT_GT(walked, 2.0f);
    else EXPECT_LT(std::abs(walked), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Distance, AutoplayFeet,
                         testing::Values(FeetCase{"Far", 90, true}, FeetCase{"Near", 25, false}),
                         [](const testing::TestParamInfo<FeetCase>& info) { return info.param.name; });

} // namespace
