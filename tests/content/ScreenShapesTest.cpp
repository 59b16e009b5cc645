// The menus and the HUD on windows of other shapes than 16:9 (16:10, 4:3, a
// wide 21:9): every widget of the main menu, the settings and controls
// screens and the HUD stays whole on screen.

#include "content/Content.h"
#include "game/play/GameManager.h"
#include "game/play/UIManager.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using testing_support::TestWorld;

// Every active widget under `root` lies inside the screen.
void expectOnScreen(engine::GameObject& root, engine::Vec2 screen) {
    // A lambda cannot name itself, so the walk is held in a std::function captured by reference
    // and can call itself for deeper levels. The root is only the starting point: its children are
    // measured, it is not.
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& t) {
        for (engine::Transform* child : t.children()) {
            engine::GameObject& object = child->gameObject();
            // Skipping here comes before the recursive call, so a closed panel takes its whole
            // subtree out of the check.
            if (!object.activeSelf()) continue;
            if (auto* rect = object.getComponent<engine::RectTransform>()) {
                const engine::ScreenRect r = rect->screenRect();
                // Half a unit of slack on each side absorbs rounding in the layout: on a 1280 wide
                // screen a right edge at 1280.4 passes and one at 1280.6 fails.
                EXPECT_GE(r.x, -0.5f) << object.name();
                EXPECT_GE(r.y, -0.5f) << object.name();
                EXPECT_LE(r.max().x, screen.x + 0.5f) << object.name();
                EXPECT_LE(r.max().y, screen.y + 0.5f) << object.name();
            }
            // Reached for children without a RectTransform too, so a widget under a plain grouping
            // object is still measured.
            visit(*child);
        }
    };
    visit(root.transform());
}

TEST(ScreenShapes, MenusAndHudStayWholeOnEveryShape) {
    for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1280, 800}, engine::Vec2{1024, 768},
                                      engine::Vec2{1920, 1080}, engine::Vec2{2560, 1600}, engine::Vec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        TestWorld world;
        engine::NullVideoBackend video(screen);
        world.engine().setVideo(&video);
        // This counter is static and outlives each world, so it is zeroed to give every shape the
        // same start.
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
        auto click = [&](const char* name) {
            auto* object = world.engine().find(name);
            // A failed ASSERT inside a lambda leaves only the lambda; the test itself runs on to
            // the next check.
            ASSERT_TRUE(object) << name;
            object->getComponent<engine::Button>()->click();
            world.step();
        };
        world.engine().scenes().loadImmediately("MainMenu");
        world.step(2);
        expectOnScreen(*world.engine().find("MainMenuRoot"), screen);
        click("btnSettings");
        expectOnScreen(*world.engine().find("pnlSettings"), screen);
        click("btnOpenControls");
        expectOnScreen(*world.engine().find("pnlControls"), screen);
        click("btnCloseControls");
        click("btnCloseSettings");

        world.engine().scenes().loadImmediately("MainScene");
        world.step(3);
        expectOnScreen(*world.engine().find("HUD"), screen);
        UIManager::ins->Pause();
        world.step();
        // The pause panel's buttons stay inside its box.
        auto& box = world.engine().find("pnlPause")->transform().find("Box")->gameObject();
        // Only the box's direct children are compared, without slack, and each of them needs a
        // RectTransform because the result is used unchecked.
        const engine::ScreenRect inside = box.getComponent<engine::RectTransform>()->screenRect();
        for (engine::Transform* child : box.transform().children()) {
            const engine::ScreenRect r = child->gameObject().getComponent<engine::RectTransform>()->screenRect();
            EXPECT_TRUE(inside.contains(r.min()) && inside.contains(r.max())) << child->gameObject().name();
        }
        // The video backend is declared after the world and so is destroyed before it. Detaching
        // it here keeps the engine from holding a pointer to a dead backend while the world is
        // torn down.
        world.engine().setVideo(nullptr);
    }
}

} // namespace
