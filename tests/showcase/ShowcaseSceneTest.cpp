// The shipped "Showcase" scene: every effect template it lists exists and
// plays, and the keys and a click reach the browser through the real camera.
#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh3D.h"
#include "platform/ui/Button.h"
#include "showcase/GameManager2.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine;
using testing_support::TestWorld;

// Loads the real scene with the registered content, so these tests depend on the shipped object
// names, colliders and camera. A failed assertion in SetUp keeps the test body from running, which
// is why the bodies use browser without checking it.
struct ShowcaseScene : ::testing::Test {
    TestWorld world;
    GameManager2* browser = nullptr;

    void SetUp() override {
        content::registerContent(world.engine());
        // Content has to be registered before this, because nothing in the test itself defines the
        // scene or its templates.
        ASSERT_TRUE(world.engine().scenes().loadImmediately("Showcase"));
        world.step();
        browser = world.engine().findObjectOfType<GameManager2>();
        ASSERT_NE(browser, nullptr);
    }
    // Counts root objects whose name equals the template's. An effect parented under another
    // object would not be counted.
    std::size_t effectsNamed(const std::string& name) {
        std::size_t n = 0;
        for (GameObject* o : world.engine().rootObjects()) n += o->name() == name;
        return n;
    }
};

TEST_F(ShowcaseScene, ListsEffectTemplatesThatExist) {
    ASSERT_FALSE(browser->fx_prefabs.empty());
    for (const std::string& name : browser->fx_prefabs)
        EXPECT_TRUE(world.engine().resources().has<Template>(name)) << name;
    EXPECT_EQ(browser->text_fx_name->text, "[1] " + browser->fx_prefabs.front());
}

TEST_F(ShowcaseScene, EveryEffectPlaysAndTheKeysBrowseThemAll) {
    // A copy, so the loop and its expected labels do not depend on the browser's list while the
    // scene runs.
    const std::vector<std::string> names = browser->fx_prefabs;
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(browser->text_fx_name->text, "[" + std::to_string(i + 1) + "] " + names[i]);
        world.tapKey(Key::Space);
        world.step();
        EXPECT_GE(effectsNamed(names[i]), 1u);
        // Moves on after playing, so round i begins at index i. The X of the last round wraps to
        // the first effect, which the check after the loop relies on.
        world.tapKey(Key::X);
        world.step();
    }
    EXPECT_EQ(browser->index_fx, 0) << "round the list and back to the first";
    // Lets the effects run on for a while, so that errors logged while they age or end are caught
    // too, not just those logged at the start.
    world.advance(5);
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
}

TEST_F(ShowcaseScene, ClickOnTheStagePlaysWhereThePointerIs) {
    auto* devices = dynamic_cast<ScriptedInputBackend*>(world.engine().inputBackend());
    ASSERT_NE(devices, nullptr);
    Camera* camera = Camera::main(world.engine());
    ASSERT_NE(camera, nullptr);
    // The click point is worked out from a world point by the scene's own camera. The browser must
    // undo that projection, so the test needs no fixed screen size or camera setting.
    const Vec3 screen = camera->worldToScreenPoint(Vec3{-5, -2, 0});
    // Captures the point by value, since the function is queued here and must still hold it when
    // the input is read.
    devices->queue([screen](InputState& s) {
        s.pointerPosition = Vec2{screen.x, screen.y};
        s.setPointerButton(PointerButton::Left, true);
    });
    world.step();
    const std::string& current = browser->fx_prefabs.front();
    GameObject* made = world.engine().find(current);
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->transform().position().x, -5, 0.01f);
    EXPECT_NEAR(made->transform().position().y, -2, 0.01f);
    // Exact, unlike x and y: the effect is put on the plane z = 0 and does not take its depth from
    // what was clicked.
    EXPECT_EQ(made->transform().position().z, 0);
}

TEST_F(ShowcaseScene, ReachedFromTheMainMenuAndBackAgain) {
    // Calls the button directly, without a pointer. A missing object, a missing Button and a click
    // that is refused all give false, so the ASSERT_TRUE around it covers the three.
    auto click = [&](const std::string& name) {
        GameObject* object = world.engine().find(name);
        auto* button = object ? object->getComponent<Button>() : nullptr;
        return button && button->click();
    };
    // Leaves the scene that SetUp loaded, so browser must not be used in this test.
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
    world.step(2);
    ASSERT_TRUE(click("btnShowcase"));
    world.step(2);
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "Showcase");
    ASSERT_TRUE(click("btnShowcaseMenu"));
    world.step(2);
    EXPECT_EQ(world.engine().scenes().activeSceneName(), "MainMenu");
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});
}

} // namespace
