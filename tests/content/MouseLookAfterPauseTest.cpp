// A level paused and resumed gives the mouse look back at once, whichever
// way the player resumes: the RESUME button clicked, the pause key, the
// pad's Start or its A on the focused RESUME. Before, the view stood still
// until a click on i

#include "game/player/playerrotate.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/controls/PointerLock.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/LevelFixture.h"

#include <cmath>
#include <functional>
#include <string>

namespace {

using engine::InputState;

class MouseLookAfterPause : public LevelFixture {
protected:
    void send(const engine::ScriptedInputBackend::Change& change) {
        dynamic_cast<engine::ScriptedInputBackend&>(*world.engine().inputBackend()).queue(change);
        world.step();
    }
    bool paused() { return world.engine().find("pnlPause") != nullptr; }
    bool locked() { return world.engine().rawInput().pointerLocked; }
    void clickAt(engine::Vec2 at) {
        send([at](InputState& s) { s.pointerPosition = at, s.setPointerButton(engine::PointerButton::Left, true); });
        send([at](InputState& s) { s.pointerPosition = at, s.setPointerButton(engine::PointerButton::Left, false); });
    }
    void clickOn(const std::string& name) {
        auto* found = world.engine().find(name);
        ASSERT_NE(found, nullptr) << name;
        clickAt(found->getComponent<engine::RectTransform>()->screenRect().center());
    }
    // Degrees the view turned on a mouse move.
    float turnOnAMouseMove() {
        auto* turn = world.engine().findObjectOfType<playerrotate>();
        if (!turn) return 0;
        const float before = turn->rotationX;
        send([](InputState& s) { s.pointerDelta = {50, 0}; });
        return turn->rotationX - before;
    }
};

TEST_F(MouseLookAfterPause, TheViewTurnsAtOnceAfterEveryWayOfResuming) {
    struct Way {
        const char* name;
        std::function<void()> act;
    };
    const Way ways[] = {
        {"RESUME clicked", [this] { clickOn("btnResume"); }},
        {"the pause key", [this] { world.tapKey(engine::Key::P), world.step(); }},
        {"the pad's Start", [this] { world.tapPad(engine::PadButton::Start), world.step(); }},
        {"the pad's A on RESUME",
         [this] {
             world.tapPad(engine::PadButton::DpadDown); // shows the focus on RESUME
             world.step();
             world.tapPad(engine::PadButton::A);
             world.step();
         }},
    };
    const Way pauses[] = {
        {"paused with the pause key", [this] { world.tapKey(engine::Key::P), world.step(); }},
        // The window frees the pointer itself when another window takes the keyboard.
        {"paused by another window",
         [this] { send([](InputState& s) { s.focusLost = true, s.pointerLocked = false; }); }},
    };
    play(1);
    for (const Way& pause : pauses) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(pause.name) + ", " + way.name);
            clickAt({640, 360}); // the view takes the mouse
            ASSERT_TRUE(locked());
            pause.act();
            world.step();
            ASSERT_TRUE(paused());
            EXPECT_FALSE(locked()) << "the pause panel has the cursor";
            way.act();
            ASSERT_FALSE(paused());
            EXPECT_TRUE(locked());
            EXPECT_GT(std::abs(turnOnAMouseMove()), 1.0f) << "the view stood still";
        }
    }
}

TEST_F(MouseLookAfterPause, ACursorFreedWithEscapeStaysFreeAfterThePause) {
    play(1);
    clickAt({640, 360});
    ASSERT_TRUE(locked());
    world.tapKey(engine::Key::Escape);
    world.step();
    ASSERT_FALSE(locked());
    world.tapKey(engine::Key::P);
    world.step();
    ASSERT_TRUE(paused());
    world.tapKey(engine::Key::P);
    world.step();
    ASSERT_FALSE(paused());
    EXPECT_FALSE(locked());
    EXPECT_FLOAT_EQ(turnOnAMouseMove(), 0);
}

} // namespace
