// The menus component: one surviving copy, settings into the sliders, and
// the two screen roots following the scenes as they load and unload.
#include "platform/core/GameSettings.h"
#include "tests/game/play/MenuFixture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace menu_fixture;
using testing_support::TestWorld;

namespace {

// Records its object's enable and disable, to see the order of root switches.
struct ActivityProbe : Component {
    explicit ActivityProbe(std::vector<std::string>& list) : seen(&list) {}
    std::vector<std::string>* seen;
    void onEnable() override { seen->push_back("on"); }
    void onDisable() override { seen->push_back("off"); }
};

struct Menus : ::testing::Test {
    TestWorld world;
    Engine& engine() { return world.engine(); }
    void SetUp() override { registerScenes(engine()); }
    bool mainMenuShown() { return UIManager::ins->rootMainMenu->activeSelf(); }
    bool gameplayShown() { return UIManager::ins->rootGameplay->activeSelf(); }
    std::size_t menuCopies() {
        std::size_t n = 0;
        for (auto* o : engine().rootObjects()) n += o->getComponent<UIManager>() != nullptr && !o->destructionPending();
        return n;
    }
};

} // namespace

TEST_F(Menus, SettingsAssetSetsTheSliders) {
    auto asset = engine().resources().emplace<GameSettings>(GameSettings::resourceName);
    asset->MusicVolume = 0.3f;
    asset->SFXVolume = 0.6f;
    auto& ui = addMenus(engine());
    EXPECT_EQ(ui.settings, asset);
    EXPECT_FLOAT_EQ(ui.musicSlider->value(), 0.3f);
    EXPECT_FLOAT_EQ(ui.soundSlider->value(), 0.6f);
}

TEST_F(Menus, WithoutSettingsTheSlidersKeepTheirSceneValues) {
    auto& ui = addMenus(engine());
    EXPECT_EQ(ui.settings, nullptr);
    EXPECT_FLOAT_EQ(ui.musicSlider->value(), 0.5f);
    EXPECT_FLOAT_EQ(ui.soundSlider->value(), 0.5f);
}

// One walk through the game's scenes; each row is the scene loaded next and
// which root is shown once it is.
TEST_F(Menus, ScreenRootsFollowTheLoadedScene) {
    ASSERT_TRUE(engine().scenes().loadImmediately("MainMenu"));
    UIManager* first = UIManager::ins;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(mainMenuShown()) << "activated at creation";
    EXPECT_FALSE(gameplayShown());
    world.step();

    struct Row {
        const char* scene;
        bool mainMenu;
        bool gameplay;
    };
    const Row walk[] = {
        {"LevelSelection", false, false},                             // leaving the main menu hides it
        {"Loading", false, false},                                    // neither root for the loading screen
        {"MainScene", false, true},       {"MainScene", false, true}, // a reload: off on unload, on again on load
        {"LevelSelection", false, false}, {"MainMenu", true, false},  // a second copy arrives and leaves
        {"Tutorial", false, false},
    };
    for (const Row& row : walk) {
        SCOPED_TRACE(row.scene);
        ASSERT_TRUE(engine().scenes().load(row.scene));
        world.step(2);
        EXPECT_EQ(UIManager::ins, first) << "the first copy survives every load";
        EXPECT_EQ(menuCopies(), 1u);
        EXPECT_EQ(mainMenuShown(), row.mainMenu);
        EXPECT_EQ(gameplayShown(), row.gameplay);
    }
}

TEST_F(Menus, SecondCopyLeavesAtTheEndOfTheFrame) {
    engine().scenes().loadImmediately("MainMenu");
    world.step();
    UIManager* first = UIManager::ins;
    first->rootMainMenu->setActive(false);

    engine().scenes().load("MainMenu");
    world.step(); // the load happens at this frame's end, the copy arrives with it
    EXPECT_EQ(menuCopies(), 1u) << "the copy is on its way out";
    EXPECT_EQ(UIManager::ins, first);
    EXPECT_TRUE(mainMenuShown()) << "the survivor's root, switched on by the load notification";
    world.step();
    std::size_t objects = 0;
    for (auto* o : engine().rootObjects()) objects += o->name() == "UIManager";
    EXPECT_EQ(objects, 1u) << "the copy has been removed";
}

// A gameplay scene started on its own makes the menus from the template; the
// root is switched on at creation, before any notification was registered.
TEST_F(Menus, GameplaySceneStartedDirectlyShowsTheGameplayRoot) {
    engine().resources().emplace<Template>("UIManager", Template{buildMenus});
    engine().scenes().registerScene("MainScene_Direct", [](Engine& e) {
        if (!UIManager::ins) e.instantiate("UIManager", Vec3{0}, identityRotation());
    });
    ASSERT_TRUE(engine().scenes().loadImmediately("MainScene_Direct"));
    ASSERT_NE(UIManager::ins, nullptr);
    EXPECT_TRUE(gameplayShown());
    EXPECT_FALSE(mainMenuShown());
}

TEST_F(Menus, ReloadingGameplaySwitchesItsRootOffThenOn) {
    std::vector<std::string> seen;
    TestWorld local; // its own world, so the probe's list outlives every object in it
    registerScenes(local.engine());
    local.engine().scenes().loadImmediately("MainMenu");
    local.step();
    local.engine().scenes().load("MainScene");
    local.step();
    UIManager::ins->rootGameplay->addComponent<ActivityProbe>(seen);
    seen.clear();

    local.engine().scenes().reload();
    local.step();
    EXPECT_EQ(seen, (std::vector<std::string>{"off", "on"}));
}
