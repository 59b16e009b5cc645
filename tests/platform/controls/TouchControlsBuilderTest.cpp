// The standard phone layout: every control reachable, none hiding another.
#include "platform/controls/PointerLock.h"
#include "platform/controls/TouchButton.h"
#include "platform/controls/TouchControlsBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0 to
// 100 and one starting at 100 fail 100 < 100.
bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The standard controls on an otherwise empty canvas. controls is the root that the builder
// returns, and the tests find the widgets below it by name.
struct Hud {
    ScriptedInputBackend devices;
    testing_support::TestWorld world;
    GameObject* controls = nullptr;

    Hud() {
        world.engine().setInputBackend(&devices);
        GameObject& canvas = world.create("HUD");
        canvas.addComponent<Canvas>();
        controls = &buildTouchControls(world.engine(), canvas.transform());
        world.step();
    }
    // Nothing is checked on the way, so the name must belong to a child that has a RectTransform.
    ScreenRect rectOf(const char* name) {
        return controls->transform().find(name)->gameObject().getComponent<RectTransform>()->rect();
    }
    // Puts a new finger down and leaves it there; no test here lifts one. The touch goes to the
    // end of the list, which is why touches.back() is the finger of the latest tap. Each call
    // needs an id not used before.
    void tap(int id, Vec2 at) {
        devices.queue([=](InputState& s) { s.touches.push_back({id, at, true, false}); });
        world.step(2);
    }
};

TEST(TouchControlsBuilder, DefaultLayoutFitsTheScreenWithoutOverlaps) {
    Hud h;
    const ScreenRect screen{0, 0, 1280, 720};
    // The stick is not one of the default buttons, so it is added by hand.
    std::vector<std::pair<std::string, ScreenRect>> rects{{"Stick", h.rectOf("Stick")}};
    for (const auto& b : TouchControlsLayout::defaultButtons())
        rects.emplace_back(b.buttonName, h.rectOf(b.buttonName.c_str()));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const auto& [name, r] = rects[i];
        // Both corners inside mean that the whole rectangle is inside.
        EXPECT_TRUE(screen.contains(r.min()) && screen.contains(r.max())) << name << " leaves the screen";
        // Starting at i + 1 compares each pair once and no control with itself.
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(r, rects[j].second)) << name << " overlaps " << rects[j].first;
    }
}

TEST(TouchControlsBuilder, EachButtonPressesItsNameAndTheRestOfTheRightHalfLooks) {
    Hud h;
    int finger = 0;
    for (const auto& b : TouchControlsLayout::defaultButtons()) {
        // Earlier fingers stay down, so each button has to respond while the ones before it are
        // still held.
        h.tap(++finger, h.rectOf(b.buttonName.c_str()).center());
        EXPECT_TRUE(h.world.engine().input().getButton(b.buttonName)) << b.buttonName;
    }
    // Right of the middle at 640 and clear of the buttons, so the touch falls to the look area.
    const Vec2 lookAt{900, 300};
    h.tap(++finger, lookAt);
    h.devices.queue([&](InputState& s) { s.touches.back().position = lookAt + Vec2{40, 0}; });
    h.world.step(2);
    // 40 units of drag give 4, a tenth of the distance.
    EXPECT_FLOAT_EQ(h.world.engine().input().getAxis("Mouse X"), 4);

    const Vec2 stick = h.rectOf("Stick").center();
    h.tap(++finger, stick);
    // y grows down the screen, so -200 pushes the stick up, far enough for the full value of 1.
    h.devices.queue([&](InputState& s) { s.touches.back().position = stick + Vec2{0, -200}; });
    h.world.step(2);
    EXPECT_FLOAT_EQ(h.world.engine().input().getAxisRaw("Vertical"), 1);
}

TEST(TouchControlsBuilder, AMouseClickOnTheLookAreaTakesThePointerForLooking) {
    Hud h;
    // The lock shares the root with the controls. The look area lies under this click, yet it must
    // not keep the click to itself as a button would.
    auto& lock = h.controls->addComponent<PointerLock>();
    h.devices.queue([](InputState& s) {
        s.pointerPosition = {900, 300};
        s.setPointerButton(PointerButton::Left, true);
    });
    h.world.step();
    h.devices.queue([](InputState& s) { s.setPointerButton(PointerButton::Left, false); });
    h.world.step();
    EXPECT_TRUE(lock.locked());
}

} // namespace
