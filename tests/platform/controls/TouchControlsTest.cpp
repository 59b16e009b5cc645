// The on-screen touch controls feed the input layer like the devices do.
#include "platform/controls/TouchButton.h"
#include "platform/controls/TouchPad.h"
#include "platform/controls/TouchStick.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 1280x720 HUD at one canvas unit per pixel: a stick of radius 100 around
// (200, 500), a fire button at (1100, 500) and a look area over the top.
struct Controls {
    // Declared before world so that it outlives the engine that points to it.
    ScriptedInputBackend devices;
    testing_support::TestWorld world;
    GameObject* root = nullptr;
    TouchStick* stick = nullptr;
    RectTransform* knob = nullptr;
    TouchButton* fire = nullptr;
    TouchPad* pad = nullptr;

    Controls() {
        world.engine().setInputBackend(&devices);
        root = &world.create("TouchControls");
        root->addComponent<Canvas>();
        stick = &widget("Stick", {200, 500}, {200, 200}).addComponent<TouchStick>();
        GameObject& k = world.create("Knob", &stick->transform());
        knob = &k.addComponent<RectTransform>();
        knob->place({0.5f, 0.5f}, {0, 0}, {60, 60});
        // The knob lies on top of the stick's middle; if it caught pointers, a press there would
        // hit the knob and not the stick.
        k.addComponent<Image>().raycastTarget = false;
        // The stick moves this transform, and the tests read the push back from its
        // anchoredPosition.
        stick->knob = knob;
        // Covers 1020 to 1180 across and 420 to 580 down, so (1120, 520) is still on it and (600,
        // 650) is not.
        fire = &widget("Fire", {1100, 500}, {160, 160}).addComponent<TouchButton>();
        pad = &widget("Look", {640, 150}, {1280, 300}).addComponent<TouchPad>();
        world.step();
    }

    // Anchors the widget to the top left corner, so centre is in canvas units from there with y
    // downwards. The Image gives the pointer something to hit.
    GameObject& widget(const char* name, Vec2 centre, Vec2 size) {
        GameObject& o = world.create(name, &root->transform());
        o.addComponent<RectTransform>().place({0, 0}, centre, size);
        o.addComponent<Image>();
        return o;
    }

    InputAxes& input() { return world.engine().input(); }
    // Updates the finger with this id or adds it. Both flags are written on each call, so a plain
    // move clears the began of the press. The change runs when the queue is played, after this
    // call has returned, so the arguments are captured by value.
    void touch(int id, Vec2 at, bool began = false, bool ended = false) {
        devices.queue([=](InputState& s) {
            auto it = std::find_if(s.touches.begin(), s.touches.end(), [&](auto& t) { return t.id == id; });
            // insert may move the list's storage; taking its result keeps the iterator valid for
            // the next line.
            if (it == s.touches.end()) it = s.touches.insert(s.touches.end(), Touch{id});
            it->position = at, it->began = began, it->ended = ended;
        });
    }
    void mouse(Vec2 at, bool held) {
        devices.queue([=](InputState& s) {
            s.pointerPosition = at;
            s.setPointerButton(PointerButton::Left, held);
        });
    }
    // Press, move and release with the mouse or with finger `id` (mouse when id < 0).
    void press(int id, Vec2 at) { id < 0 ? mouse(at, true) : touch(id, at, true); }
    // The mouse has no separate move: it is the held button at a new place. A finger differs from
    // its press by began being false.
    void move(int id, Vec2 at) { id < 0 ? mouse(at, true) : touch(id, at); }
    void lift(int id, Vec2 at) { id < 0 ? mouse(at, false) : touch(id, at, false, true); }
};

// Steps the world and collects the smoothed axis from its first non-zero value on. Leading zeros
// are dropped and later ones kept, so 0, 0, 0.1, 0.2 gives 0.1, 0.2. This lines up two runs that
// start to move on different frames.
std::vector<float> smoothedHorizontal(Controls& c, int frames) {
    std::vector<float> values;
    for (int i = 0; i < frames; ++i) {
        c.world.step();
        if (float v = c.input().getAxis("Horizontal"); v != 0 || !values.empty()) values.push_back(v);
    }
    return values;
}

TEST(TouchStick, FullPushGivesTheSameAxisAsTheKeyboard) {
    Controls keyboard;
    keyboard.devices.queue([](InputState& s) { s.setKey(Key::D, true); });
    const auto byKey = smoothedHorizontal(keyboard, 30);
    // All 30 frames gave a value, so the key moves the axis from the first frame on.
    ASSERT_EQ(byKey.size(), 30u);

    Controls touch;
    touch.press(3, {200, 500});
    // The press in the middle gets a frame of its own and pushes nothing; the push starts with the
    // move.
    touch.world.step();
    touch.move(3, {400, 500}); // well past the rim
    // One frame more than the keyboard run, because the stick's push may show up a frame later and
    // that leading zero is dropped.
    const auto byStick = smoothedHorizontal(touch, 31);
    ASSERT_GE(byStick.size(), byKey.size());
    for (std::size_t i = 0; i < byKey.size(); ++i) EXPECT_FLOAT_EQ(byStick[i], byKey[i]) << "frame " << i;
    EXPECT_FLOAT_EQ(touch.input().getAxisRaw("Horizontal"), 1);
    // A push straight to the right must not leak into the other axis.
    EXPECT_FLOAT_EQ(touch.input().getAxisRaw("Vertical"), 0);
}

// The parameter is the pointer id that press, move and lift take: below 0 is the mouse, anything
// else a finger.
class StickByPointer : public testing::TestWithParam<int> {};

TEST_P(StickByPointer, FollowsTheFingerInsideItsRimAndRestsOnRelease) {
    const int pointer = GetParam();
    Controls c;
    // 50 above the centre with a radius of 100 gives 0.5. The knob moves by the same 50, as -50
    // because y points down.
    c.press(pointer, {200, 450}); // half way up
    c.world.step(2);
    EXPECT_FLOAT_EQ(c.input().getAxisRaw("Vertical"), 0.5f) << "up the screen is forwards";
    EXPECT_FLOAT_EQ(c.input().getAxisRaw("Horizontal"), 0);
    EXPECT_EQ(c.knob->anchoredPosition, Vec2(0, -50));

    // The offset (300, 400) is 500 long, so its direction is (0.6, 0.8). The push keeps that
    // direction and is cut to length 1, which puts the knob at (60, 80), 100 from the centre. Down
    // the screen is backwards, hence -0.8.
    c.move(pointer, {200 + 300, 500 + 400}); // far out, down and to the right
    c.world.step(2);
    EXPECT_NEAR(c.input().getAxisRaw("Horizontal"), 0.6f, 1e-5);
    EXPECT_NEAR(c.input().getAxisRaw("Vertical"), -0.8f, 1e-5);
    EXPECT_NEAR(glm::length(c.knob->anchoredPosition), 100, 1e-3) << "the knob stops at the rim";

    // Released far outside the stick's own area, which ends at 300 across and 600 down; the stick
    // must still hear of it.
    c.lift(pointer, {500, 900});
    c.world.step(2);
    EXPECT_FLOAT_EQ(c.input().getAxisRaw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(c.input().getAxisRaw("Vertical"), 0);
    EXPECT_EQ(c.knob->anchoredPosition, Vec2(0, 0));
    EXPECT_FALSE(c.stick->isHeld());
}

// Test names may hold only letters, digits and underscores, so -1 could not serve as a suffix.
INSTANTIATE_TEST_SUITE_P(MouseAndTouch, StickByPointer, testing::Values(-1, 7),
                         [](const auto& info) { return info.param < 0 ? "Mouse" : "Touch"; });

TEST(TouchStick, ASecondFingerDoesNotTakeItOver) {
    Controls c;
    c.press(1, {300, 500});
    c.world.step();
    // The second finger lands on the left rim, where it would give -1 if the stick listened to it.
    // Neither its press nor its lift may change the 1 of the first finger.
    c.press(2, {100, 500});
    c.world.step();
    c.lift(2, {100, 500});
    c.world.step(2);
    EXPECT_FLOAT_EQ(c.input().getAxisRaw("Horizontal"), 1);
}

TEST(TouchButton, HeldWhileAnyFingerIsOnItAndDownOnce) {
    Controls c;
    auto* image = c.fire->gameObject().getComponent<Image>();
    // Uneven channels show whether the release brings back this very colour and not plain white.
    image->color = Color{1, 0.5f, 1, 0.8f};
    c.press(1, {1100, 500});
    c.world.step(2);
    EXPECT_TRUE(c.input().getButtonDown("Fire1"));
    EXPECT_LT(image->color.r, 1) << "a held button looks pressed";
    c.press(2, {1120, 520});
    c.world.step(2);
    EXPECT_TRUE(c.input().getButton("Fire1"));
    // A second finger on a button already held is not a new press.
    EXPECT_FALSE(c.input().getButtonDown("Fire1"));
    c.lift(1, {1100, 500});
    c.world.step(2);
    EXPECT_TRUE(c.input().getButton("Fire1")) << "the second finger still holds it";
    // The lift is outside the button, but the finger began on it and so has to be let go all the
    // same.
    c.lift(2, {600, 650}); // slid off before lifting
    c.world.step(2);
    EXPECT_FALSE(c.input().getButton("Fire1"));
    EXPECT_EQ(image->color.g, 0.5f);
    EXPECT_EQ(image->color.r, 1);
}

TEST(TouchControls, HidingTheControlsLetsGoOfEverything) {
    Controls c;
    c.press(1, {1100, 500});
    c.press(2, {300, 500});
    c.world.step(2);
    // Both controls must really be held first, or the checks after the hiding would pass without
    // proving anything.
    ASSERT_TRUE(c.input().getButton("Fire1"));
    ASSERT_FLOAT_EQ(c.input().getAxisRaw("Horizontal"), 1);
    // The fingers are never lifted, so the release has to come from the hiding itself.
    c.root->setActive(false); // the pause menu hides the controls under the fingers
    c.world.step();
    EXPECT_FALSE(c.input().getButton("Fire1"));
    EXPECT_FLOAT_EQ(c.input().getAxisRaw("Horizontal"), 0);
}

TEST(TouchPad, DragTurnsTheViewOnlyOnFramesItMoves) {
    Controls c;
    c.press(4, {600, 100});
    // The press gets its own frame, so that the move after it is measured from (600, 100).
    c.world.step();
    c.move(4, {630, 90});
    c.world.step(2);
    // 30 to the right gives 3 and 10 up gives 1: a tenth of the distance, with the sign of y
    // turned round.
    EXPECT_FLOAT_EQ(c.input().getAxis("Mouse X"), 3);
    EXPECT_FLOAT_EQ(c.input().getAxis("Mouse Y"), 1) << "dragging up looks up";
    c.world.step();
    EXPECT_FLOAT_EQ(c.input().getAxis("Mouse X"), 0) << "a resting finger does not turn";
    // Back from 630 to 620 gives -1. Each drag counts from the finger's last place; measured from
    // where it first touched, at 600, it would be 2.
    c.move(4, {620, 90});
    c.world.step(2);
    EXPECT_FLOAT_EQ(c.input().getAxis("Mouse X"), -1);
}

} // namespace
