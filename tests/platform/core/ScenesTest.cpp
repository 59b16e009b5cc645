// Scene loads: what is replaced, what is kept, and the order of the notifications.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// A long-lived singleton as the game writes them: the first copy keeps
// itself across loads, a later copy removes itself.
struct Singleton : Component {
    // Static, so it outlives a test's world. TearDown clears it, or the first copy in the next
    // test would take itself for a duplicate.
    static inline Singleton* ins = nullptr;
    void onCreate() override {
        if (ins) {
            engine().destroy(gameObject());
            return;
        }
        ins = this;
        engine().keepAcrossLoads(gameObject());
    }
    void onDestroy() override {
        // A duplicate passes through here too when it is removed, and must not clear the pointer
        // to the copy that stays.
        if (ins == this) ins = nullptr;
    }
};

struct Scenes : ::testing::Test {
    TestWorld world;
    std::vector<std::string> events;
    // Members are destroyed in reverse order, so the connections end before events, which their
    // callbacks write to, and before the world that owns the signals.
    ScopedConnection loaded, unloaded;

    void SetUp() override {
        auto& scenes = world.engine().scenes();
        // The order of registration gives the build index: MainMenu is 0 and MainScene is 1, and
        // the tests load and compare by these numbers.
        scenes.registerScene("MainMenu", [](Engine& e) {
            e.createObject("menu");
            e.createObject("UIManager").addComponent<Singleton>();
        });
        scenes.registerScene("MainScene", [](Engine& e) { e.createObject("level"); });
        loaded = scenes.sceneLoaded.connect([this](const std::string& n) { events.push_back("loaded " + n); });
        unloaded = scenes.sceneUnloaded.connect([this](const std::string& n) { events.push_back("unloaded " + n); });
    }
    void TearDown() override { Singleton::ins = nullptr; }
    Engine& engine() { return world.engine(); }
};

} // namespace

TEST_F(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    ASSERT_TRUE(engine().scenes().loadImmediately("MainMenu"));
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(engine().scenes().activeSceneIndex(), 0);
    // Lets the level clock run up first, so that the reading near zero after the next load shows a
    // reset.
    world.advance(1);
    EXPECT_GT(engine().time().timeSinceLevelLoad, 0.9f);

    ASSERT_TRUE(engine().scenes().load("MainScene"));
    EXPECT_NE(engine().find("menu"), nullptr) << "nothing changes before the frame ends";
    world.step();
    EXPECT_EQ(engine().find("menu"), nullptr);
    EXPECT_NE(engine().find("level"), nullptr);
    EXPECT_NE(engine().find("UIManager"), nullptr) << "kept across the load";
    EXPECT_EQ(engine().scenes().activeSceneIndex(), 1);
    EXPECT_LT(engine().time().timeSinceLevelLoad, 0.001f);
    // The old scene is reported as unloaded before the new one as loaded. The first load has no
    // scene to replace and so reports no unload.
    EXPECT_EQ(events, (std::vector<std::string>{"loaded MainMenu", "unloaded MainMenu", "loaded MainScene"}));

    // An unknown name and an index beyond the two registered scenes are both refused, with one
    // logged error each.
    EXPECT_FALSE(engine().scenes().load("Nowhere"));
    EXPECT_FALSE(engine().scenes().load(7));
    EXPECT_EQ(world.log().errors().size(), 2u);
}

TEST_F(Scenes, ReloadWithASingletonKeepsOneCopy) {
    engine().scenes().loadImmediately("MainMenu");
    // A Ref tests false once its object is destroyed, so it can tell a surviving object from one
    // built again under the same name.
    Ref<Singleton> first(Singleton::ins);
    engine().scenes().load(0); // by build index
    world.step();
    auto managers = [this] {
        std::size_t n = 0;
        for (auto* o : engine().rootObjects()) n += o->name() == "UIManager";
        return n;
    };
    EXPECT_EQ(managers(), 2u) << "the kept one and the scene's duplicate";
    world.step();
    EXPECT_EQ(managers(), 1u) << "the duplicate removed itself at the end of the frame";
    EXPECT_TRUE(first);
    EXPECT_EQ(Singleton::ins, first.get());

    Ref<GameObject> menu(engine().find("menu"));
    events.clear();
    engine().scenes().reload();
    // The first frame ends with the reload, and the second removes the new duplicate, as in the
    // steps above.
    world.step(2);
    EXPECT_FALSE(menu) << "the scene's own objects were built again";
    EXPECT_NE(engine().find("menu"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"unloaded MainMenu", "loaded MainMenu"}));
    EXPECT_EQ(Singleton::ins, first.get());
    EXPECT_EQ(managers(), 1u);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");
}

TEST_F(Scenes, BackgroundLoadWaitsBehindItsGate) {
    engine().scenes().loadImmediately("MainMenu");
    auto load = engine().scenes().loadAsync("MainScene");
    load->allowSceneActivation = false;
    world.step(30);
    // Progress stops at 0.9 while the gate is closed, however many frames pass; the rest comes
    // with the switch itself.
    EXPECT_FLOAT_EQ(load->progress, 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainMenu");

    load->allowSceneActivation = true;
    world.step();
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress, 1);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainScene");
}

TEST_F(Scenes, RoutineAwaitingABackgroundLoad) {
    engine().scenes().loadImmediately("MainMenu");
    struct Loader : Component {
        std::vector<float> seen;
        Routine run() {
            auto load = engine().scenes().loadAsync("MainScene");
            load->allowSceneActivation = false;
            // The loop has to end at 0.9, where a gated load stops. Waiting for 1 or for isDone
            // would never finish, since the gate is opened only after the loop.
            while (load->progress < 0.9f) {
                seen.push_back(load->progress);
                co_await NextFrame{};
            }
            load->allowSceneActivation = true;
        }
    };
    // Kept, so the routine survives the switch it asks for.
    auto& host = engine().createObject("loader");
    engine().keepAcrossLoads(host);
    auto& loader = host.addComponent<Loader>();
    loader.startRoutine(loader.run());
    world.step(10);
    EXPECT_EQ(engine().scenes().activeSceneName(), "MainScene");
    // Two or more readings show that the load is spread over frames; their sorted order shows that
    // progress does not run backwards.
    EXPECT_GE(loader.seen.size(), 2u);
    EXPECT_TRUE(std::is_sorted(loader.seen.begin(), loader.seen.end()));
}
