// "MainScene" played through the input layer: the view turned with the
// mouse axes, the weapons fired with the buttons, every target of a rocket
// level and of a minigun level destroyed, and the level won.

#include "content/Content.h"
#include "content/Demo.h"
#include "content/LevelTable.h"
#include "game/enemies/EnemyStats.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/Projectile.h"
#include "game/player/RPG.h"
#include "game/player/minigun.h"
#include "game/player/weaponselector.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "tests/content/LevelFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using testing_support::TestWorld;

// Plays shipped levels the way a player would and checks how they end. A test first calls open(),
// which stores the level number, loads the scene and gets past the mission card. From there it
// either hands control to fightUntilWon(), where the gunner drives the hand frame by frame, or
// presses single buttons itself. Results are read back from GameManager's static flags and the
// stored rocket stock. An assertion that fails inside open() ends only open(), so the tests check
// HasFatalFailure() before going on.
class MainScenePlayer : public ::testing::Test {
protected:
    TestWorld world;
    content::Gunner gunner;
    content::Hand hand;

    void SetUp() override {
        // The count is static and outlives a test's world, so losses from an earlier test in the
        // same process would otherwise carry over into this one.
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
    }

    // False when the object is missing, when it has no Button, or when the button itself refuses
    // the click.
    bool click(const char* name) {
        auto* object = world.engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }

    // Opens the level and plays past its cut scene and instruction.
    void open(int level) {
        // Stored before the load, so the scene already finds the wanted level when it starts.
        world.prefs().setInt("CurrentLevel", level);
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
        world.step(2);
        ASSERT_TRUE(playPastTheMissionCard(world));
    }

    int livingTargets() {
        int n = 0;
        for (auto* stats : world.engine().findObjectsOfType<EnemyStats>()) n += stats->isDead() ? 0 : 1;
        return n;
    }

    // Aims and fires, frame by frame, until the level is won or `seconds` pass.
    bool fightUntilWon(float seconds) {
        // The condition does the playing as well as the checking: evaluating it lets the gunner
        // act once, then looks for the win. The result is false when time runs out first.
        return world.stepUntil(
            [&] {
                gunner.update(world.engine(), hand);
                return GameManager::levelUpInProgress;
            },
            seconds);
    }
};

// Level numbers start at 1 while the table starts at 0, so a match at index 0 gives level 1. The
// result is 0 when no level uses the weapon.
int firstLevelWith(content::LevelWeapon weapon) {
    for (int i = 0; i < content::levelCount(); ++i)
        if (content::levelDesigns()[static_cast<std::size_t>(i)].weapon == weapon) return i + 1;
    return 0;
}

} // namespace

TEST_F(MainScenePlayer, ARocketLevelIsWonByAimingAndFiring) {
    open(firstLevelWith(content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    auto* launcher = world.engine().findObjectOfType<RPG>();
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().findObjectOfType<RPG>() != nullptr; }, 2));
    // Looked up once the wait has seen the launcher, so the pointer used below is not null.
    launcher = world.engine().findObjectOfType<RPG>();
    EXPECT_EQ(world.engine().findObjectOfType<minigun>(), nullptr) << "only the level's weapon is out";
    // Both counts are added, so rockets moving from one to the other leave the total unchanged and
    // only a real drop passes the check at the end.
    const int rocketsAtStart = launcher->currentammo + launcher->ammo;
    EXPECT_TRUE(fightUntilWon(60)) << livingTargets() << " targets left, " << launcher->currentammo << " + "
                                   << launcher->ammo << " rockets";
    EXPECT_EQ(GameManager::ins->countRemainingTargets, 0);
    EXPECT_LT(launcher->currentammo + launcher->ammo, rocketsAtStart);
    EXPECT_FALSE(GameManager::levelFailInProgress);
}

TEST_F(MainScenePlayer, AMinigunLevelIsWonByAimingAndFiring) {
    open(firstLevelWith(content::LevelWeapon::MiniGun));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().findObjectOfType<minigun>() != nullptr; }, 2));
    auto* gun = world.engine().findObjectOfType<minigun>();
    EXPECT_EQ(world.engine().findObjectOfType<RPG>(), nullptr) << "only the level's weapon is out";
    EXPECT_TRUE(fightUntilWon(60)) << livingTargets() << " targets left, " << gun->currentammo << " + " << gun->ammo
                                   << " rounds";
    EXPECT_EQ(GameManager::ins->countRemainingTargets, 0);
    EXPECT_FALSE(GameManager::levelFailInProgress);
}

TEST_F(MainScenePlayer, ShootWithTheGuidedStockSpentOpensTheRocketsShop) {
    open(firstLevelWith(content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(world.stepUntil([&] { return world.engine().findObjectOfType<RPG>() != nullptr; }, 2));
    world.advance(1); // drawn and ready
    EXPECT_GE(GlobalValue::SeekerRockets(world.engine()), 1) << "a rocket level starts with a guided rocket";
    // Emptying the stock after the level has started makes the next Shoot press find no guided
    // rocket, whatever the level handed out.
    GlobalValue::setSeekerRockets(world.engine(), 0);
    world.tap("Shoot");
    world.step();
    auto* shop = world.engine().find("pnlRockets");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(shop->activeInHierarchy());
    EXPECT_FLOAT_EQ(world.time().timeScale, GameManager::shopTimeScale);
    EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), 0);

    // Once the level has ended the shop stays shut: it froze the end's
    // count-down to the success panel, and CLOSE put the HUD back over it.
    GameManager::ins->CloseBuyRockets();
    world.step();
    GameManager::ins->LevelUP(0);
    world.tap("Shoot");
    world.step();
    EXPECT_FALSE(shop->activeInHierarchy());
    // Normal speed shows that the press after the win neither opened the shop nor slowed the clock
    // again.
    EXPECT_FLOAT_EQ(world.time().timeScale, 1);
}

TEST_F(MainScenePlayer, TheGuidedButtonFiresAGuidedRocketFromTheStock) {
    open(firstLevelWith(content::LevelWeapon::Rocket));
    if (HasFatalFailure()) return;
    world.advance(1.5f); // drawn and ready
    const int stock = GlobalValue::SeekerRockets(world.engine());
    // With an empty stock the click would have nothing to take from, so the test stops here rather
    // than fail confusingly below.
    ASSERT_GE(stock, 1);
    ASSERT_TRUE(click("btnRocket2"));
    EXPECT_EQ(GlobalValue::SeekerRockets(world.engine()), stock - 1);
    // No frame is stepped between the click and these checks, so the stock and the rocket must
    // both change within the click itself.
    EXPECT_EQ(world.engine().findObjectsOfType<Projectile>().size(), 1u);
}
