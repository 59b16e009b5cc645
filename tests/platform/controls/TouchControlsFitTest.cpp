// The touch controls make way for a readout over their places: the control
// it covers moves the shortest way clear, the others stay, and each comes
// back when the readout goes; none leaves its thumb's half of the screen.
#include "platform/controls/TouchControlsBuilder.h"
#include "platform/controls/TouchControlsFit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

// Two buttons on the 1280 x 720 reference screen: "Near" with its right
// edge 100 from the right, "Far" 300 further left; and a readout to move.
struct Screen {
    testing_support::TestWorld world;
    GameObject* controls = nullptr;
    ScreenRect readout{0, 0, 0, 0};

    Screen() {
        GameObject& canvas = world.create("HUD");
        canvas.addComponent<Canvas>();
        TouchControlsLayout layout;
        layout.lookArea = false;
        layout.buttons = {{"Near", "NEAR", {1, 1}, {-150, -150}, 100}, {"Far", "FAR", {1, 1}, {-450, -150}, 100}};
        controls = &buildTouchControls(world.engine(), canvas.transform(), layout);
        controls->getComponent<TouchControlsFit>()->readouts = [this](auto& out) { out.push_back(readout); };
        world.step();
    }
    ScreenRect rectOf(const char* name) {
        return controls->transform().find(name)->gameObject().getComponent<RectTransform>()->rect();
    }
};

TEST(TouchControlsFit, TheCoveredControlMovesTheShortestWayClearAndComesBack) {
    Screen s;
    const ScreenRect near = s.rectOf("Near"), far = s.rectOf("Far"), stick = s.rectOf("Stick");
    ASSERT_EQ(near.x, 1080);
    // Over the left 30 units of "Near": the shortest way out is to the right.
    s.readout = {1040, 500, 70, 200};
    s.world.step();
    const ScreenRect moved = s.rectOf("Near");
    EXPECT_FALSE(overlap(moved, s.readout));
    EXPECT_GE(moved.x - s.readout.max().x, 12) << "the gap to the readout";
    EXPECT_LE(moved.x - s.readout.max().x, 12 + 4) << "no further than it must (on the fit's grid)";
    EXPECT_EQ(moved.y, near.y);
    EXPECT_EQ(moved.size(), near.size());
    EXPECT_EQ(s.rectOf("Far"), far);
    EXPECT_EQ(s.rectOf("Stick"), stick);

    s.readout = {0, 0, 0, 0};
    s.world.step();
    EXPECT_EQ(s.rectOf("Near"), near);
}

TEST(TouchControlsFit, AControlWithNoRoomOnItsThumbsHalfStaysWhereItWasLaidOut) {
    Screen s;
    const ScreenRect near = s.rectOf("Near"), far = s.rectOf("Far");
    // All of the right half but its top edge: the free places left are out
    // of the right thumb's reach, on the left thumb's half or at the top.
    s.readout = {640, 100, 640, 620};
    s.world.step();
    EXPECT_EQ(s.rectOf("Near"), near);
    EXPECT_EQ(s.rectOf("Far"), far);
}

} // namespace
