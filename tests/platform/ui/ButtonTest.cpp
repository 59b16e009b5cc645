// Buttons: clicks reach the listeners game code adds at run time, and none
// after they are removed; clicks come from the mouse, touches and code, and
// only while the button is interactable, active and enabled.
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// The button is made on the image's own object and covers 100 to 300 across and 100 to 180 down;
// the pointer positions in the tests are chosen against that. `calls` is declared before the
// world, so it is destroyed after it and outlives the listeners that write to it.
struct ButtonWorld : testing::Test {
    std::vector<std::string> calls;
    TestWorld world;
    ui_test::UiWorld ui{world};
    Image& image = ui.image("Button", {100, 100}, {200, 80});
    Button& button = image.gameObject().addComponent<Button>();
};

TEST_F(ButtonWorld, RunTimeListenersRunInOrderAndNoneAfterRemoval) {
    button.onClick().addPersistentListener([&] { calls.push_back("scene"); });
    // The returned connection identifies this one listener and is kept so it can be removed later.
    // The others are added without one.
    Connection first = button.onClick().addListener([&] { calls.push_back("first"); });
    button.onClick().addListener([&] { calls.push_back("second"); });
    EXPECT_TRUE(button.click());
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "first", "second"}));

    calls.clear();
    // Removal by connection takes out that listener alone and keeps the order of the rest.
    button.onClick().removeListener(first);
    button.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene", "second"}));

    // Removing the run-time listeners leaves the scene's own wiring.
    calls.clear();
    button.onClick().removeAllListeners();
    button.click();
    EXPECT_EQ(calls, (std::vector<std::string>{"scene"}));
}

TEST_F(ButtonWorld, ListenersAddedAndRemovedWithTheOwnersEnable) {
    // The ad button components wire themselves this way.
    struct ClickCounter : Component {
        int* clicks = nullptr;
        void onEnable() override {
            gameObject().getComponent<Button>()->onClick().addListener([this] { ++*clicks; });
        }
        void onDisable() override { gameObject().getComponent<Button>()->onClick().removeAllListeners(); }
    };
    int clicks = 0;
    auto& counter = button.gameObject().addComponent<ClickCounter>();
    // Switching off and on again around setting the pointer also tests the pairing: had the
    // disable left a listener behind, the click below would count twice.
    counter.setEnabled(false);
    counter.clicks = &clicks;
    counter.setEnabled(true);
    ui.mouseClick({150, 120});
    EXPECT_EQ(clicks, 1);
    counter.setEnabled(false);
    ui.mouseClick({150, 120});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(button.onClick().runtimeListenerCount(), 0u);
}

// The press and the release must both fall on the button; where the pointer goes in between is not
// tested.
TEST_F(ButtonWorld, PointerClickNeedsPressAndReleaseOverTheButton) {
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    struct Gesture {
        const char* name;
        Vec2 down, up;
        int clicks;
    };
    // The corners (100,100) and (300,180) both count as inside, while one unit further left, at
    // 99, is outside. The two drags each have one end on the button and must give no click.
    const Gesture gestures[] = {
        {"inside", {150, 120}, {160, 130}, 1},      {"on the edge", {100, 100}, {300, 180}, 1},
        {"dragged off", {150, 120}, {400, 400}, 0}, {"dragged on", {400, 400}, {150, 120}, 0},
        {"outside", {99, 100}, {99, 100}, 0},
    };
    for (const Gesture& g : gestures) {
        clicks = 0;
        ui.mouseDown(g.down);
        ui.mouseUp(g.up);
        EXPECT_EQ(clicks, g.clicks) << "mouse " << g.name;
        clicks = 0;
        // The finger's number is arbitrary but must be the same for press and release, as it ties
        // the two together. Each gesture is repeated by touch because the same rules must hold for
        // both devices.
        ui.touchDown(3, g.down);
        ui.touchUp(3, g.up);
        EXPECT_EQ(clicks, g.clicks) << "touch " << g.name;
    }
}

TEST_F(ButtonWorld, ClickWorksOnlyWhenInteractableActiveAndEnabled) {
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    struct State {
        bool interactable, enabled, active;
        bool clicks;
    };
    const State states[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    // All three switches are set on each round, so nothing carries over from the state before.
    // Each of the last three states turns off exactly one, showing that any of them alone blocks
    // the click.
    for (const State& s : states) {
        button.interactable = s.interactable;
        button.setEnabled(s.enabled);
        button.gameObject().setActive(s.active);
        clicks = 0;
        EXPECT_EQ(button.click(), s.clicks);
        ui.mouseClick({150, 120});
        // Two clicks are expected when all is on, one from `click()` in code and one from the
        // mouse. When blocked, both must fail, and `click()` reports it by returning false.
        EXPECT_EQ(clicks, s.clicks ? 2 : 0)
            << "interactable " << s.interactable << " enabled " << s.enabled << " active " << s.active;
    }
}

TEST_F(ButtonWorld, ALockedButtonSwallowsThePressAndShowsItsState) {
    // A button under the locked one must not get the click either.
    Button& below = ui.image("Below", {0, 0}, {1280, 720}).gameObject().addComponent<Button>();
    // It was made after the locked button and would lie on top, taking the press itself. Moved to
    // first sibling, it is drawn beneath and gets the click only if the locked button lets it
    // through.
    below.transform().setAsFirstSibling();
    int belowClicks = 0;
    below.onClick().addListener([&] { ++belowClicks; });
    button.interactable = false;
    ui.mouseClick({150, 120});
    EXPECT_EQ(belowClicks, 0);
    // The last item drawn is the button's image, since the full-screen one was moved beneath it.
    // The colours are read from the draw list, so they are what would appear on screen.
    EXPECT_EQ(ui.ui().drawList().back().color, button.colors.disabled);

    button.interactable = true;
    ui.mouseDown({150, 120});
    EXPECT_TRUE(button.isPressed());
    EXPECT_EQ(ui.ui().drawList().back().color, button.colors.pressed);
    ui.mouseUp({150, 120});
    EXPECT_EQ(ui.ui().drawList().back().color, button.colors.highlighted); // the mouse is still over it
    ui.mouseMove({600, 600});
    EXPECT_EQ(ui.ui().drawList().back().color, button.colors.normal);
    ui.mouseMove({150, 120});
    EXPECT_EQ(ui.ui().drawList().back().color, button.colors.highlighted);
    // Locking the pointer ends the hover though the mouse has not moved, so no button stays
    // highlighted while the pointer is locked.
    ui.lockPointer(true);
    EXPECT_EQ(ui.ui().drawList().back().color, button.colors.normal);
}

TEST_F(ButtonWorld, TheTargetGraphicMayBeAnotherObjects) {
    Image& icon = ui.image("Icon", {10, 10}, {40, 40}, &button.gameObject());
    // The state's colour now goes to the icon. The icon is a child and is drawn after its button,
    // so it is item 1 and the button's image item 0.
    button.targetGraphic = &icon;
    button.interactable = false;
    const auto items = ui.ui().drawList();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].color, Color::white()); // the button's own image is left alone
    EXPECT_EQ(items[1].color, button.colors.disabled);
}

TEST_F(ButtonWorld, TheLabelPassesThePressToItsButton) {
    Text& label = ui.element("Label", {0, 0}, {200, 80}, &button.gameObject()).addComponent<Text>("Play");
    label.raycastTarget = true; // even a label that catches the pointer
    int clicks = 0;
    button.onClick().addListener([&] { ++clicks; });
    ui.mouseClick({150, 120});
    EXPECT_EQ(clicks, 1);
    // The label is what the pointer hits, so the click above must have been passed up from it to
    // the button it belongs to.
    EXPECT_EQ(ui.ui().hitTest({150, 120}), &label);
}

TEST_F(ButtonWorld, TwoFingersOnTwoButtonsClickBoth) {
    Button& other = ui.image("Other", {600, 100}, {200, 80}).gameObject().addComponent<Button>();
    std::vector<std::string> clicked;
    button.onClick().addListener([&] { clicked.push_back("Button"); });
    other.onClick().addListener([&] { clicked.push_back("Other"); });
    // Both fingers are down at once before either lifts, so each press has to be remembered by its
    // finger's number. With a single shared press, the second touch would displace the first and
    // one click would be lost. The clicks come in the order of release.
    ui.touchDown(1, {150, 120});
    ui.touchDown(2, {650, 120});
    ui.touchUp(1, {150, 120});
    ui.touchUp(2, {650, 120});
    EXPECT_EQ(clicked, (std::vector<std::string>{"Button", "Other"}));
}

} // namespace
