// The loading screen: a bar paced by game time that holds the loaded level back
// until it is full; the overlay that lifts itself; the build-order buttons; and
// the shared-integer checker.
#include "game/progress/Loading.h"
#include "game/progress/TestScript.h"
#include "game/progress/loadingPanel.h"
#include "game/progress/test.h"

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>

using testing_support::TestWorld;

namespace {

// Checks timed behaviour by stepping a test world and reading its state between steps. The loading
// tests share a fixture whose Loading scene builds a bar and its controller, and whose MainScene
// marks the arrival; a test sets the fill speed or time scale first, loads the scene, then
// advances game time. The panel, scene button and shared integer tests each make their own world.
// Changes are looked for after a step, since the components act when a frame runs.
struct LoadingScreen : ::testing::Test {
    TestWorld world;
    // Read when the Loading scene is built, so a test has to set it before loading; later changes
    // reach only the next load.
    float fillSpeed = 0.1f;

    engine::Engine& engine() { return world.engine(); }
    void SetUp() override {
        engine().scenes().registerScene("Loading", [this](engine::Engine& e) {
            auto& bar = e.createObject("LoadingFill");
            auto& image = bar.addComponent<engine::Image>();
            image.type = engine::ImageType::Filled;
            auto& holder = e.createObject("Loader");
            // The holder stays inactive until the image and speed are set, so the component does
            // not wake up with empty fields.
            holder.setActive(false);
            auto& loading = holder.addComponent<Loading>();
            loading.imgLoadingFill = image;
            loading.fillSpeed = fillSpeed;
            holder.setActive(true);
        });
        engine().scenes().registerScene("MainScene", [](engine::Engine& e) { e.createObject("Level"); });
    }
    float fill() { return engine().find("LoadingFill")->getComponent<engine::Image>()->fillAmount(); }
    bool inLevel() { return engine().scenes().activeSceneName() == "MainScene"; }
};

struct PaceCase {
    const char* name;
    float fillSpeed;
    // Derived as 0.99 / fillSpeed: 0.99 / 0.1 gives 9.9 and 0.99 / 0.5 gives 1.98.
    float switchAfter; // game seconds until the bar reaches 0.99
};

void PrintTo(const PaceCase& c, std::ostream* out) { *out << c.name; }

struct Pace : LoadingScreen, ::testing::WithParamInterface<PaceCase> {};

} // namespace

TEST_P(Pace, TheLevelTakesOverOnlyWhenTheBarIsFull) {
    fillSpeed = GetParam().fillSpeed;
    const float switchAfter = GetParam().switchAfter;
    engine().scenes().loadImmediately("Loading");
    world.step();
    EXPECT_NEAR(fill(), fillSpeed * TestWorld::frameSeconds, 1e-6f) << "starts empty and fills on its first frame";

    world.advance(0.5f);
    const Loading* loading = engine().find("Loader")->getComponent<Loading>();
    ASSERT_NE(loading->pendingLoad(), nullptr);
    EXPECT_GE(loading->pendingLoad()->progress, 0.9f) << "the level is ready long before the bar";
    EXPECT_NEAR(fill(), fillSpeed * engine().time().time, 0.002f);

    // Stops 0.1 s short of the switch, where the slow bar stands near 0.98 and the fast one near
    // 0.94, both below 0.99.
    world.advance(switchAfter - 0.1f - engine().time().time);
    EXPECT_FALSE(inLevel());
    EXPECT_LT(fill(), 0.99f);

    ASSERT_TRUE(world.stepUntil([this] { return inLevel(); }, 1));
    EXPECT_NEAR(engine().time().time, switchAfter, 0.05f);
    EXPECT_NE(engine().find("Level"), nullptr);
    // The old scene is gone with its objects, so the loading pointer taken above must not be used
    // from here on.
    EXPECT_EQ(engine().find("Loader"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LoadingScreen, Pace,
                         ::testing::Values(PaceCase{"Slow", 0.1f, 9.9f}, PaceCase{"Fast", 0.5f, 1.98f}),
                         testing_support::CaseName{});

TEST_F(LoadingScreen, StandsStillWhileTheGameIsStopped) {
    engine().time().timeScale = 0;
    engine().scenes().loadImmediately("Loading");
    world.advance(30);
    EXPECT_EQ(fill(), 0.0f);
    EXPECT_FALSE(inLevel());

    engine().time().timeScale = 1;
    // At the default speed of 0.1 the bar needs 9.9 game seconds, so 11 leaves a little room.
    EXPECT_TRUE(world.stepUntil([this] { return inLevel(); }, 11));
}

TEST_F(LoadingScreen, PaceFromSceneDataIsKeptInItsRange) {
    for (const auto& [asked, used] :
         {std::pair{0.0f, Loading::minFillSpeed}, std::pair{50.0f, Loading::maxFillSpeed}}) {
        fillSpeed = asked;
        // Each load builds a new Loading component, which picks up the speed asked for in this
        // round.
        engine().scenes().loadImmediately("Loading");
        world.step();
        EXPECT_EQ(engine().find("Loader")->getComponent<Loading>()->fillSpeed, used);
    }
}

TEST(LoadingPanel, LiftsItselfAfterSevenSecondsAtNormalSpeed) {
    TestWorld world;
    world.time().timeScale = 0.00099f;
    engine::GameObject& panel = world.create("LoadingPanel");
    panel.addComponent<loadingPanel>();
    world.step();
    EXPECT_EQ(world.time().timeScale, 1.0f);
    // The Ref turns false once the panel is destroyed; the plain reference could not be asked.
    const engine::Ref<engine::GameObject> watched(panel);
    world.advance(6.9f);
    EXPECT_TRUE(watched);
    world.advance(0.2f);
    EXPECT_FALSE(watched);
}

TEST(BuildOrderButtons, OpenTheScenesAtPositionsZeroAndOne) {
    TestWorld world;
    auto& scenes = world.engine().scenes();
    // Registration order sets the positions: MainMenu gets 0 and LevelSelection 1.
    scenes.registerScene("MainMenu", [](engine::Engine& e) { e.createObject("Buttons").addComponent<test>(); });
    scenes.registerScene("LevelSelection", [](engine::Engine& e) { e.createObject("Buttons").addComponent<test>(); });
    scenes.loadImmediately("MainMenu");

    world.engine().find("Buttons")->getComponent<test>()->Scene1();
    world.step();
    EXPECT_EQ(scenes.activeSceneName(), "LevelSelection");
    // Buttons is looked up again because the first one went away with MainMenu.
    world.engine().find("Buttons")->getComponent<test>()->Scene();
    world.step();
    EXPECT_EQ(scenes.activeSceneName(), "MainMenu");
}

TEST(SharedIntChecker, LogsOnceEveryValueWasSeenAtItsTarget) {
    TestWorld world;
    auto& resources = world.engine().resources();
    auto kills = resources.getOrAdd<engine::SharedInt>("kills");
    auto keys = resources.getOrAdd<engine::SharedInt>("keys");

    engine::GameObject& empty = world.create("EmptyChecker");
    empty.addComponent<TestScript>();
    world.step();
    EXPECT_EQ(world.log().count("Ho gya"), 1u) << "nothing to wait for";
    // Left alive, this checker would go on logging every frame and spoil the counts below; the
    // step lets the removal happen before the log is cleared.
    world.engine().destroy(empty);
    world.step();
    world.log().clear();

    engine::GameObject& holder = world.create("Checker");
    auto& checker = holder.addComponent<TestScript>();
    checker.myCondition = {{kills, 3, false}, {keys, 1, false}};
    world.step(3);
    EXPECT_EQ(world.log().count("Ho gya"), 0u);

    kills->value = 3;
    world.step();
    kills->value = 4; // seen at its target once: that counts
    keys->value = 1;
    world.step();
    EXPECT_EQ(world.log().count("Ho gya"), 1u);
    EXPECT_TRUE(checker.myCondition[0].ok && checker.myCondition[1].ok);
    // One line so far plus one for each of two frames makes 3, though kills has stood at 4 since
    // its match.
    world.step(2);
    EXPECT_EQ(world.log().count("Ho gya"), 3u) << "every frame from then on";
}
