// The shipped "Tutorial" scene played through headless, each step's action
// performed through the virtual input layer as the keyboard, a pad or the
// touch controls would; then the main menu's play goes to the level selection.
#include "content/Content.h"
#include "game/tutorial/TutorialManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/store/PrefsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Text.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

class TutorialScene : public ::testing::Test {
protected:
    TestWorld world;
    // The manager belongs to the scene and goes with it, so the helpers test this reference before
    // they read the counter.
    engine::Ref<TutorialManager> manager;

    void SetUp() override {
        // Registration comes first because the scene is then loaded by its name. The manager is
        // looked up after one frame has run.
        content::registerContent(world.engine());
        ASSERT_TRUE(world.engine().scenes().loadImmediately("Tutorial"));
        world.step();
        auto* found = world.engine().findObjectOfType<TutorialManager>();
        ASSERT_NE(found, nullptr);
        manager = *found;
    }

    std::string scene() { return world.engine().scenes().activeSceneName(); }
    bool shown(const std::string& name) {
        auto* object = world.engine().find(name);
        return object && object->activeInHierarchy();
    }
    // False when the object is missing, when it has no Button, or when the button itself turns the
    // click down, so callers can assert on the one result.
    bool click(const std::string& name) {
        auto* object = world.engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }
    // Until step `index` is current and its instruction has started typing.
    bool reach(int index) {
        // The counter alone is not enough, since it moves on before the instruction appears. The
        // limit of 10 turns a stuck tutorial into a failed test instead of an endless loop.
        return world.stepUntil([&] { return manager && manager->counter == index && !manager->txtIns->text.empty(); },
                               10);
    }
    bool leaves(int index) {
        // A manager that has gone with its scene counts as having left the step.
        return world.stepUntil([&] { return !manager || manager->counter != index; }, 10);
    }
    // Whether a press at the middle of the control lands on it, not on
    // something drawn over it.
    bool takesPresses(engine::GameObject& control) {
        // Without a RectTransform there is no point to test, hit stays null and the answer is
        // false. Otherwise the graphic found at the centre must belong to this very object.
        auto* rect = control.getComponent<engine::RectTransform>();
        engine::Graphic* hit = rect ? world.engine().system<engine::UiSystem>().hitTest(rect->screenRect().center()) : nullptr;
        return hit && &hit->gameObject() == &control;
    }
    void hold(const std::string& button, int frames) {
        world.press(button);
        world.step(frames);
        world.release(button);
        // One more frame after the release, so the button is seen as up before anything else is
        // pressed.
        world.step();
    }
};

struct Drill {
    const char* step;
    // Takes the world as an argument, so drills that just step it need no capture; those that go
    // through hold() capture the fixture.
    std::function<void(TestWorld&)> act;
    const char* highlighted; // the control drawn over the overlay, if any
};

TEST_F(TutorialScene, EveryStepIsDoneThroughTheInputLayerAndTheEndOpensTheLevelSelection) {
    ASSERT_TRUE(reach(0));
    EXPECT_TRUE(shown("pnlIns"));
    EXPECT_TRUE(shown("btnTutorialNext"));
    // Enter stands for the Next button.
    world.tapKey(engine::Key::Return);
    ASSERT_TRUE(leaves(0));

    const std::vector<Drill> drills = {
        {"look",
         [](TestWorld& w) {
             // Right and back again, so the range is ahead for the shooting
             // drills; set every frame, as the touch pad republishes the look
             // axes on each frame.
             for (float sweep : {1.0f, -1.0f})
                 for (int frame = 0; frame < 20; ++frame) {
                     w.axis("Mouse X", sweep);
                     w.step();
                 }
         },
         "LookArea"},
        {"move",
         [](TestWorld& w) {
             w.axis("Vertical", 1);
             w.step(30);
             w.axis("Vertical", 0);
         },
         "Stick"},
        {"aim", [this](TestWorld&) { hold("Aim", 10); }, "Aim"},
        {"fire", [this](TestWorld&) { hold("Fire1", 10); }, "Fire1"},
        {"guided", [this](TestWorld&) { hold("Shoot", 2); }, "Shoot"},
        {"switch", [this](TestWorld&) { hold("CycleWeapons", 2); }, "CycleWeapons"},
        {"run",
         [](TestWorld& w) {
             w.press("Fire2");
             w.axis("Vertical", 1);
             w.step(90);
             w.release("Fire2");
             w.axis("Vertical", 0);
         },
         "Fire2"},
        {"jump", [this](TestWorld&) { hold("Jump", 5); }, "Jump"},
    };
    std::vector<engine::GameObject*> highlighted;
    for (std::size_t i = 0; i < drills.size(); ++i) {
        const Drill& drill = drills[i];
        SCOPED_TRACE(drill.step);
        const int index = static_cast<int>(i) + 1;
        ASSERT_TRUE(reach(index));
        auto* control = world.engine().find(drill.highlighted);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(&control->transform().parent()->children().back()->gameObject(), control)
            << "the step's control is drawn over the overlay";
        EXPECT_FALSE(shown("btnTutorialNext")) << "an action step is done by doing it";
        drill.act(world);
        ASSERT_TRUE(leaves(index));
        EXPECT_TRUE(manager->tutorial[static_cast<std::size_t>(index)].isClear);
        highlighted.push_back(control);
        // Sent back behind its siblings, a control must still be usable.
        for (engine::GameObject* done : highlighted)
            if (done->name() != "LookArea") EXPECT_TRUE(takesPresses(*done)) << done->name();
    }

    const int last = static_cast<int>(drills.size()) + 1;
    ASSERT_TRUE(reach(last));
    EXPECT_TRUE(shown("btnTutorialNext"));
    ASSERT_TRUE(click("btnTutorialNext"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{});

    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainMenu"));
    world.step(2);
    ASSERT_TRUE(click("btnPlay"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
}

TEST_F(TutorialScene, NothingCountsBeforeItsStep) {
    ASSERT_TRUE(reach(0));
    // Every drill at once while the welcome is read: only Next moves on.
    world.axis("Mouse X", 1);
    world.axis("Vertical", 1);
    for (const char* button : {"Aim", "Fire1", "Shoot", "CycleWeapons", "Fire2", "Jump"}) world.press(button);
    // The axes and buttons stay held for the whole wait, so this also covers a detector that would
    // react late.
    world.advance(5);
    EXPECT_EQ(manager->counter, 0);
}

TEST_F(TutorialScene, SkipMarksTheTutorialSeen) {
    // There is no reach(0) before this: skipping has to work right after loading, without waiting
    // for the welcome text.
    ASSERT_TRUE(click("btnSkipTutorial"));
    world.step(2);
    EXPECT_EQ(scene(), "LevelSelection");
    EXPECT_EQ(world.prefs().getInt("Tutorial", 0), 1);
}

} // namespace
