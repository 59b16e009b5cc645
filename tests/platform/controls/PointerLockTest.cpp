// Mouse look takes the pointer on a click in the game view and gives it back
// for the menus.
#include "platform/controls/PointerLock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace engine;

namespace {

// Records the lock requests in order and does nothing else: it does not change the input state, so
// a test can tell what was asked for from what the devices report.
struct LockingBackend : ScriptedInputBackend {
    std::vector<bool> requests;
    void setPointerLocked(bool locked) override { requests.push_back(locked); }
};

struct Game {
    // Declared before world so that it is destroyed after it; the engine keeps a pointer to this
    // backend.
    LockingBackend devices;
    testing_support::TestWorld world;
    PointerLock* lock = nullptr;
    int clicks = 0;

    Game() {
        world.engine().setInputBackend(&devices);
        GameObject& hud = world.create("HUD");
        hud.addComponent<Canvas>();
        GameObject& pause = world.create("Pause", &hud.transform());
        // Centred on (50, 50) and 80 wide and high, the button covers 10 to 90 on both axes. The
        // tests click (50, 50) to hit it and (640, 360) to miss it.
        pause.addComponent<RectTransform>().place({0, 0}, {50, 50}, {80, 80});
        pause.addComponent<Image>();
        // The listener captures this, so a Game must stay where it was built.
        pause.addComponent<Button>().onClick().addListener([this] { ++clicks; });
        // The lock sits on an object of its own, outside the HUD, so hiding it leaves the pause
        // button in place.
        lock = &world.create("Controls").addComponent<PointerLock>();
        world.step();
    }
    // Press and release get a frame each, because the lock is taken on the release. On return the
    // release is the latest frame, which lets a test check getButtonUp straight after.
    void click(Vec2 at) {
        devices.queue([=](InputState& s) {
            s.pointerPosition = at;
            s.setPointerButton(PointerButton::Left, true);
        });
        world.step();
        devices.queue([](InputState& s) { s.setPointerButton(PointerButton::Left, false); });
        world.step();
    }
};

TEST(PointerLock, AClickInTheViewLocksWithoutShooting) {
    Game g;
    g.devices.queue([](InputState& s) {
        s.pointerPosition = {640, 360};
        s.setPointerButton(PointerButton::Left, true);
    });
    g.world.step();
    EXPECT_FALSE(g.lock->locked()) << "locked on release, not on press";
    // The press that will lead to the lock must not reach the game as a shot.
    EXPECT_FALSE(g.world.engine().input().getButton("Fire1"));
    g.devices.queue([](InputState& s) { s.setPointerButton(PointerButton::Left, false); });
    g.world.step();
    EXPECT_TRUE(g.lock->locked());
    EXPECT_EQ(g.devices.requests, std::vector<bool>{true});
    // One more frame, to catch a shot that would come through late, after the lock was taken.
    g.world.step();
    EXPECT_FALSE(g.world.engine().input().getButton("Fire1"));

    g.click({640, 360}); // now the click shoots
    EXPECT_TRUE(g.world.engine().input().getButtonUp("Fire1"));
}

TEST(PointerLock, AClickOnAWidgetStaysWithTheWidget) {
    Game g;
    g.click({50, 50});
    EXPECT_EQ(g.clicks, 1);
    EXPECT_FALSE(g.lock->locked());
    // Not even a request that is taken back at once may reach the backend.
    EXPECT_TRUE(g.devices.requests.empty());
}

TEST(PointerLock, EscapeAndHidingTheControlsFreeTheCursor) {
    Game g;
    g.click({640, 360});
    ASSERT_TRUE(g.lock->locked());
    g.devices.queue([](InputState& s) { s.setKey(Key::Escape, true); });
    g.world.step();
    EXPECT_FALSE(g.lock->locked());

    // Lets go of Escape before the next click, so that a held key cannot affect the second lock.
    g.devices.queue([](InputState& s) { s.setKey(Key::Escape, false); });
    g.click({640, 360});
    ASSERT_TRUE(g.lock->locked());
    g.lock->gameObject().setActive(false); // paused
    EXPECT_FALSE(g.lock->locked());
    // Click, Escape, click, hide: one request for each change and none repeated.
    EXPECT_EQ(g.devices.requests, (std::vector<bool>{true, false, true, false}));
    g.click({640, 360});
    EXPECT_FALSE(g.lock->locked()) << "the pause menu keeps the cursor";
}

// Shown again after a pause, the controls give the mouse look back as the
// player left it: locked unless he freed the cursor himself.
TEST(PointerLock, ShowingTheControlsAgainTakesBackTheLockThePlayerHad) {
    // beforePause runs while the pointer is locked; relocked is the state expected once the
    // controls are shown again.
    struct Case {
        const char* name;
        std::function<void(Game&)> beforePause;
        bool relocked;
    };
    // The key is pressed and released in separate frames, so Escape is no longer held when the
    // pause begins.
    const auto escape = [](Game& g) {
        g.devices.queue([](InputState& s) { s.setKey(Key::Escape, true); });
        g.world.step();
        g.devices.queue([](InputState& s) { s.setKey(Key::Escape, false); });
        g.world.step();
    };
    // The devices report the lock as lost with no key pressed, so the player did not ask for it.
    const auto freedByTheWindow = [](Game& g) {
        g.devices.queue([](InputState& s) { s.pointerLocked = false; });
        g.world.step();
    };
    // The last two cases differ only in the Escape that follows the loss. It counts as the
    // player's own choice even though the pointer was already free, so the lock stays off.
    const Case cases[] = {
        {"mouse look", [](Game&) {}, true},
        {"freed with Escape", escape, false},
        {"freed by the window going to the background", freedByTheWindow, true},
        {"freed by the browser on Escape", [&](Game& g) { freedByTheWindow(g), escape(g); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game g;
        g.click({640, 360});
        ASSERT_TRUE(g.lock->locked());
        c.beforePause(g);
        g.lock->gameObject().setActive(false); // paused
        EXPECT_FALSE(g.lock->locked());
        // Several frames pass while hidden, so the remembered choice has to outlast more than one.
        g.world.step(3);
        g.lock->gameObject().setActive(true); // resumed
        EXPECT_EQ(g.lock->locked(), c.relocked);
        // locked() alone could be true while the real pointer stays free, so the last request has
        // to be a lock as well. The list is not empty here, since the first click put a request in
        // it.
        if (c.relocked) {
            EXPECT_TRUE(g.devices.requests.back()) << "the backend was not asked";
        }
    }
}

} // namespace
