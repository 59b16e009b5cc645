// The button focus: keys and the pad move it to the nearest button that way
// among those a click could reach on the top layer, Submit clicks it, the
// pointer drops it, and it is drawn as a frame around its button.
#include "platform/ui/ButtonFocus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

#include <functional>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Five buttons, 200 x 80, centres at A (200,140), B (600,140), C (1000,140),
// D (200,440), E (860,460).
struct FocusWorld : testing::Test {
    // Declared first because `ui` and `focus` are both built from it, and members are initialised
    // in the order they are declared.
    TestWorld world;
    ui_test::UiWorld ui{world};
    std::vector<std::string> clicks;
    ButtonFocus& focus = world.create("Focus").addComponent<ButtonFocus>();

    // The listener captures the name by value and logs it in `clicks`, so a test can check which
    // buttons were clicked and in what order. A parent is passed when the button should belong to
    // a panel and vanish with it.
    Button& button(const std::string& name, Vec2 topLeft, GameObject* parent = nullptr) {
        auto& b = ui.image(name, topLeft, {200, 80}, parent).gameObject().addComponent<Button>();
        b.onClick().addPersistentListener([this, name] { clicks.push_back(name); });
        return b;
    }
    // The order of creation matters as well as the places: the tests expect Tab to walk A, B, C,
    // D, E, and A to be the button a first key shows.
    void grid() {
        button("A", {100, 100});
        button("B", {500, 100});
        button("C", {900, 100});
        button("D", {100, 400});
        button("E", {760, 420});
    }
    // A full-screen shade that takes the pointer, as a modal panel's.
    GameObject& panel(const std::string& name) { return ui.image(name, {0, 0}, {1280, 720}).gameObject(); }

    // No focus reads as an empty string, so a test can compare names without checking for null
    // first.
    std::string focused() { return focus.focused() ? focus.focused()->gameObject().name() : ""; }
    // The frame is null until something has been focused, so the pointer is tested before its
    // object is asked.
    bool frameShown() { return focus.frame() && focus.frame()->activeInHierarchy(); }
    void queue(ScriptedInputBackend::Change change) {
        // The cast is to a reference, so a backend of another type throws std::bad_cast here
        // rather than giving a null pointer.
        dynamic_cast<ScriptedInputBackend&>(*world.engine().inputBackend()).queue(std::move(change));
    }
    // Both axes go into one queued change, so no frame can see the new x with the old y. `v` is
    // captured by value because the change outlives this call. Negative y is up.
    void stick(Vec2 v) {
        queue([v](InputState& s) {
            s.padAxes[static_cast<std::size_t>(PadAxis::LeftX)] = v.x;
            s.padAxes[static_cast<std::size_t>(PadAxis::LeftY)] = v.y;
        });
    }
    // The tap alone is enough for the focus to react, as the checks made straight after `tapKey`
    // show; the step puts one more frame between this press and whatever input follows.
    void submit() { world.tapKey(Key::Return), world.step(); }
    // Tab until `name` has the focus.
    void focusOn(const std::string& name) {
        // Ten taps are more than enough for five buttons: the first shows A and four more reach E.
        // The limit ends the loop when the name can't be reached, and the assertion then reports
        // it.
        for (int i = 0; i < 10 && focused() != name; ++i) world.tapKey(Key::Tab), world.step();
        ASSERT_EQ(focused(), name);
    }
};

TEST_F(FocusWorld, NothingIsFocusedUntilAKeyAndTheFirstKeyShowsTheFirstButton) {
    grid();
    // Several idle frames show that the focus does not appear by itself, and that no frame object
    // is built before it is needed.
    world.step(5);
    EXPECT_EQ(focused(), "");
    EXPECT_EQ(focus.frame(), nullptr) << "a pointer player sees no change";
    world.tapKey(Key::Right);
    EXPECT_EQ(focused(), "A") << "the first key shows where the focus is, it does not move it yet";
    world.step();
    // From the second key on, a direction moves the focus: the same Right that only showed A now
    // goes on to B.
    world.tapKey(Key::Right);
    EXPECT_EQ(focused(), "B");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusWorld, TheFrameIsDrawnAroundTheFocusedButtonOverItsCaption) {
    auto& a = button("A", {100, 100});
    // The caption is a child of the button and so is drawn over it. A frame placed merely above
    // the button's own image could still end up beneath the text.
    ui.element("Caption", {0, 0}, {200, 80}, &a.gameObject()).addComponent<Text>("PLAY", 30);
    world.tapKey(Key::Down);
    ASSERT_TRUE(frameShown());
    const auto drawn = ui.ui().drawList();
    // Six is the button's image, its caption and the four bars. It must be an assertion that stops
    // the test, since `size() - 4` below is unsigned and would wrap around on a shorter list.
    ASSERT_GE(drawn.size(), 6u);
    std::vector<std::string> lastFour;
    // The minimum starts far beyond the screen and `far` starts at zero, so the first bar replaces
    // both. Only x and y of `bounds` are used; the right and bottom edges are gathered in `far`.
    ScreenRect bounds{1e9f, 1e9f, 0, 0};
    Vec2 far{0};
    for (std::size_t i = drawn.size() - 4; i < drawn.size(); ++i) {
        lastFour.push_back(drawn[i].graphic->gameObject().name());
        bounds.x = std::min(bounds.x, drawn[i].rect.x), bounds.y = std::min(bounds.y, drawn[i].rect.y);
        far = glm::max(far, drawn[i].rect.max());
        EXPECT_FALSE(drawn[i].graphic->raycastTarget) << "the frame never takes a press";
    }
    EXPECT_EQ(lastFour, (std::vector<std::string>{"Top", "Bottom", "Left", "Right"}));
    // Outside the button by the gap and the bar's thickness on every side.
    const float out = focus.frameGap + focus.frameThickness;
    // The button spans 100 to 300 across and 100 to 180 down, so the left and top edges move out
    // by subtracting and the right and bottom ones by adding.
    EXPECT_FLOAT_EQ(bounds.x, 100 - out);
    EXPECT_FLOAT_EQ(bounds.y, 100 - out);
    EXPECT_FLOAT_EQ(far.x, 300 + out);
    EXPECT_FLOAT_EQ(far.y, 180 + out);
}

// The values index the `devices` names in `moveName`, so the order here must match that array.
enum class Device { Keys, Dpad, Stick };
// The values index the `ways` names as well as the key, pad and stick arrays of the test below.
// Reordering them here alone would send the wrong input under the right name.
enum class Way { Up, Down, Left, Right };

// One move on the grid: where the focus starts, what is pressed, and where it must end. The same
// button in `from` and `to` means the focus has to stay.
struct MoveCase {
    const char* from;
    Device device;
    Way way;
    const char* to;
};

// GoogleTest finds this overload by the argument's type and uses it to describe the case in place
// of a dump of its bytes.
void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.from << " -> " << c.to; }

// "AToBByKeysRight".
std::string moveName(const testing::TestParamInfo<MoveCase>& info) {
    static constexpr const char* devices[] = {"Keys", "Dpad", "Stick"};
    static constexpr const char* ways[] = {"Up", "Down", "Left", "Right"};
    const MoveCase& c = info.param;
    // The first part is made a std::string because two C strings can't be joined with +.
    // GoogleTest needs the names to be unique within the suite, and device and direction keep two
    // moves between the same buttons apart.
    return std::string(c.from) + "To" + c.to + "By" + devices[static_cast<int>(c.device)] +
        ways[static_cast<int>(c.way)];
}

// FocusWorld is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FocusMoves : public FocusWorld, public testing::WithParamInterface<MoveCase> {};

TEST_P(FocusMoves, ToTheNearestButtonThatWay) {
    grid();
    focusOn(GetParam().from);
    // An ASSERT inside a helper returns from that helper alone, so the test has to stop itself if
    // the start was not reached.
    if (HasFatalFailure()) return;
    const Way way = GetParam().way;
    switch (GetParam().device) {
    case Device::Keys: {
        const Key keys[] = {Key::Up, Key::Down, Key::Left, Key::Right};
        world.tapKey(keys[static_cast<int>(way)]);
        break;
    }
    case Device::Dpad: {
        const PadButton pads[] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft, PadButton::DpadRight};
        world.tapPad(pads[static_cast<int>(way)]);
        break;
    }
    case Device::Stick: {
        // Three of the four tilts are a little off the axis, as a thumb's would be, and the
        // stronger axis must decide: {-0.7, 0.2} is left, not down.
        const Vec2 sticks[] = {{0.1f, -0.9f}, {-0.1f, 0.8f}, {-0.7f, 0.2f}, {0.9f, 0}};
        // The stick is tilted for one frame and then centred, the centring taking effect in the
        // step after the switch, so a held direction can't repeat and move the focus twice.
        stick(sticks[static_cast<int>(way)]);
        world.step();
        stick({0, 0});
        break;
    }
    }
    world.step();
    EXPECT_EQ(focused(), GetParam().to);
    EXPECT_TRUE(clicks.empty());
}

// The uneven grid shows what nearest means. From D (200,440) going right, B's centre is 500 away
// and E's about 660, yet E must win because it is only 20 off the line while B is 300 off. From B
// down, E is 260 to the side and D 400, so E wins although D is slightly higher up.
INSTANTIATE_TEST_SUITE_P(
    Grid, FocusMoves,
    testing::Values(MoveCase{"A", Device::Keys, Way::Right, "B"}, MoveCase{"B", Device::Dpad, Way::Right, "C"},
                    MoveCase{"C", Device::Stick, Way::Left, "B"}, MoveCase{"A", Device::Keys, Way::Down, "D"},
                    MoveCase{"D", Device::Dpad, Way::Right, "E"}, MoveCase{"E", Device::Stick, Way::Up, "C"},
                    MoveCase{"B", Device::Keys, Way::Down, "E"}, MoveCase{"D", Device::Stick, Way::Up, "A"},
                    // Nothing that way: the focus stays.
                    MoveCase{"A", Device::Keys, Way::Left, "A"}, MoveCase{"C", Device::Dpad, Way::Up, "C"}),
    moveName);

// A settings column: a slider, a button a little to the right, a slider.
TEST_F(FocusWorld, SlidersTakeTheFocusAndLeftAndRightMoveThem) {
    // Starting at 5 in a range of 0 to 10 leaves room to move both ways, and the start value is
    // set without telling any listeners.
    const auto slider = [&](const std::string& name, Vec2 topLeft) -> Slider& {
        auto& s = ui.image(name, topLeft, {220, 14}).gameObject().addComponent<Slider>();
        s.setRange(0, 10);
        s.wholeNumbers = true;
        s.setValueWithoutNotify(5);
        return s;
    };
    Slider& top = slider("Top", {100, 100});
    // Its centre is (230,190), against (210,107) for the upper slider and (210,207) for the lower.
    // Going down from the top, the lower slider is exactly in line and the button 20 to the side
    // but nearer, so a rule that favoured the line too strongly would skip the button.
    button("Middle", {130, 150});
    Slider& bottom = slider("Bottom", {100, 200});
    world.step();
    const auto key = [&](Key k) { world.tapKey(k), world.step(); };
    key(Key::Down); // shows the focus on the first
    ASSERT_EQ(focused(), "Top");
    // A twentieth of 10 is 0.5, less than a whole step, so the move is raised to 1: 5 becomes 6,
    // and two moves left make it 4. The focus itself stays put, since left and right belong to the
    // slider.
    key(Key::Right);
    EXPECT_EQ(top.value(), 6) << "a twentieth of the range, at least one whole step";
    key(Key::Left);
    key(Key::Left);
    EXPECT_EQ(top.value(), 4);
    EXPECT_EQ(focused(), "Top");
    // Submit has nothing to click on a slider: the value stays at 4 and the button next to it is
    // not clicked in its place.
    submit();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(top.value(), 4);
    key(Key::Down);
    EXPECT_EQ(focused(), "Middle") << "the button beside the column is not stepped over";
    key(Key::Down);
    EXPECT_EQ(focused(), "Bottom");
    bottom.interactable = false;
    world.step();
    EXPECT_EQ(focused(), "") << "a slider that can no longer be worked loses the focus";
}

TEST_F(FocusWorld, TabAndShiftTabStepInDrawingOrderAndWrapAround) {
    grid();
    world.tapKey(Key::Tab);
    world.step();
    std::vector<std::string> seen{focused()};
    // The first Tab only showed A, so five more are needed to pass B, C, D and E and come round to
    // A again.
    for (int i = 0; i < 5; ++i) world.tapKey(Key::Tab), world.step(), seen.push_back(focused());
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B", "C", "D", "E", "A"}));
    // Shift is held down across the tap rather than tapped itself, so both keys are down when Tab
    // is handled. From A, one step back wraps to E.
    world.pressKey(Key::LeftShift);
    world.tapKey(Key::Tab);
    world.step();
    EXPECT_EQ(focused(), "E");
    world.releaseKey(Key::LeftShift);
}

struct SubmitCase {
    const char* name;
    int buttons;
    // Empty when the first Submit is spent on showing the focus and clicks nothing.
    std::vector<std::string> clickedByFirstSubmit;
};

void PrintTo(const SubmitCase& c, std::ostream* out) { *out << c.name; }

class FocusSubmit : public FocusWorld, public testing::WithParamInterface<SubmitCase> {};

TEST_P(FocusSubmit, EnterAndPadAClickTheFocusedButton) {
    const char* names[] = {"OK", "CANCEL"};
    for (int i = 0; i < GetParam().buttons; ++i) button(names[i], {100.0f + i * 400, 300});
    // Nothing focused: a lone button is pressed at once, of several the first only shows the focus.
    submit();
    EXPECT_EQ(clicks, GetParam().clickedByFirstSubmit);
    EXPECT_EQ(focused(), "OK");
    // Cleared so that the last check sees the pad's press alone.
    clicks.clear();
    // With one button, Tab wraps back to OK; with two, it goes on to CANCEL. Either way the last
    // button made has the focus, which is why `buttons - 1` picks the expected name.
    world.tapKey(Key::Tab);
    world.step();
    world.tapPad(PadButton::A);
    world.step();
    EXPECT_EQ(clicks, std::vector<std::string>{names[GetParam().buttons - 1]});
}

INSTANTIATE_TEST_SUITE_P(Panels, FocusSubmit,
                         testing::Values(SubmitCase{"LoneButton", 1, {"OK"}}, SubmitCase{"TwoButtons", 2, {}}),
                         [](const testing::TestParamInfo<SubmitCase>& info) { return info.param.name; });

TEST_F(FocusWorld, APanelOverTheButtonsLeavesOnlyItsOwnAndClosingItGivesTheFocusBack) {
    grid();
    GameObject& shade = panel("Shade");
    button("Yes", {300, 300}, &shade);
    button("No", {700, 300}, &shade);
    world.step();
    // Two of the seven buttons in the scene: those under the shade don't count though they are
    // active and interactable.
    EXPECT_EQ(focus.reachableButtons().size(), 2u);
    world.tapKey(Key::Up);
    EXPECT_EQ(focused(), "Yes");
    // An odd number of Tabs from Yes ends on No: No, Yes, No. If the grid's buttons were still in
    // the round, the third Tab would end elsewhere.
    for (int i = 0; i < 3; ++i) world.tapKey(Key::Tab), world.step();
    EXPECT_EQ(focused(), "No") << "the buttons under the panel are out of reach";
    submit();
    EXPECT_EQ(clicks, std::vector<std::string>{"No"});

    // Its button gone, the focus goes to the first of what is on top now,
    // as soon as that has been laid out.
    shade.setActive(false);
    world.step(3);
    EXPECT_EQ(focused(), "A");
    EXPECT_TRUE(frameShown());
}

TEST_F(FocusWorld, AButtonAPressCouldNotReachTakesNoFocus) {
    grid();
    world.engine().find("B")->getComponent<Button>()->interactable = false;
    world.engine().find("D")->setActive(false);
    // The sticker covers 960 to 1040 by 120 to 160, which includes C's centre at (1000,140). Most
    // of C is still uncovered, but that point decides, so C drops out.
    ui.image("Sticker", {960, 120}, {80, 40}); // over C's centre, taking its presses
    world.step();
    std::vector<std::string> names;
    for (Button* b : focus.reachableButtons()) names.push_back(b->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"A", "E"}));
}

TEST_F(FocusWorld, WithPanelsOnlyTheKeysLeaveAHudAlone) {
    // With this set, buttons take the keys only when they stand on a panel that covers the screen.
    // The grid has none, so Down and Enter must do nothing at all.
    focus.panelsOnly = true;
    grid();
    world.tapKey(Key::Down);
    world.step();
    submit();
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(clicks.empty());

    GameObject& shade = panel("Pause");
    button("Resume", {500, 300}, &shade);
    // Resume is the one button in reach, so a single Enter both focuses and clicks it, with no key
    // needed first to show the focus.
    submit();
    EXPECT_EQ(clicks, std::vector<std::string>{"Resume"});
}

struct PointerCase {
    const char* name;
    // What the player does with the pointer. It is handed the test's own UiWorld when the case
    // runs, because none exists yet when the cases are listed.
    std::function<void(ui_test::UiWorld&)> use;
};

void PrintTo(const PointerCase& c, std::ostream* out) { *out << c.name; }

class FocusPointer : public FocusWorld, public testing::WithParamInterface<PointerCase> {};

TEST_P(FocusPointer, ThePointerDropsTheFocusUntilTheNextKey) {
    grid();
    GameObject& shade = panel("Shade");
    button("Yes", {300, 300}, &shade);
    world.tapKey(Key::Down);
    world.step();
    ASSERT_EQ(focused(), "Yes");
    GetParam().use(ui);
    world.step();
    EXPECT_EQ(focused(), "");
    EXPECT_FALSE(frameShown());
    // Back to the pointer: a panel closing brings no focus back.
    shade.setActive(false);
    // Ten frames are well over the three in which a closed panel hands the focus on when the keys
    // are in use, so a late return would be noticed.
    world.step(10);
    EXPECT_EQ(focused(), "");
    world.tapKey(Key::Down);
    EXPECT_EQ(focused(), "A");
}

INSTANTIATE_TEST_SUITE_P(Devices, FocusPointer,
                         testing::Values(PointerCase{"MouseMoves",
                                                     [](ui_test::UiWorld& u) {
                                                         // A move to a place with no button is enough; the
                                                         // pointer need not touch the focused one.
                                                         u.mouseMove({20, 700});
                                                     }},
                                         PointerCase{"MouseClicksBesideTheButtons",
                                                     [](ui_test::UiWorld& u) {
                                                         u.mouseClick({0, 0});
                                                     }},
                                         PointerCase{"Touch",
                                                     [](ui_test::UiWorld& u) {
                                                         u.touchDown(3, {20, 700}), u.touchUp(3, {20, 700});
                                                     }}),
                         [](const testing::TestParamInfo<PointerCase>& info) { return info.param.name; });

TEST_F(FocusWorld, TheMouseLookMovesNoFocus) {
    grid();
    world.tapKey(Key::Down);
    // With the pointer locked, mouse movement turns the view rather than pointing at anything. The
    // same kind of move unlocked would drop the focus.
    ui.lockPointer(true);
    ui.mouseMove({400, 400});
    world.step();
    EXPECT_EQ(focused(), "A");
}

TEST_F(FocusWorld, AHeldDirectionRepeatsOneHeldFromBeforeMovesNothing) {
    button("A", {100, 100});
    button("B", {400, 100});
    button("C", {700, 100});
    button("D", {1000, 100});
    world.tapKey(Key::Right);
    world.step();
    ASSERT_EQ(focused(), "A");
    // Pressed and not released, unlike a tap. The first move comes at once, and later ones only
    // from the repeat.
    world.pressKey(Key::Right);
    world.step();
    EXPECT_EQ(focused(), "B");
    world.step(20); // under the repeat delay
    EXPECT_EQ(focused(), "B");
    // Thirty frames after the first move the repeat has set in and moved once. The next one takes
    // at most eight more, so repeats follow faster than the first delay.
    world.step(10);
    EXPECT_EQ(focused(), "C");
    world.step(8);
    EXPECT_EQ(focused(), "D");
    world.releaseKey(Key::Right);
    world.step();

    // Held while the keys were someone else's (a row waiting for its key): never ours.
    bool free = false;
    // `free` is captured by reference, so the test can hand the keys over while Left is still
    // down.
    focus.keysFree = [&free] { return free; };
    world.pressKey(Key::Left);
    world.step();
    free = true;
    // Sixty frames would be time for several repeats. The focus stays on D because the press began
    // while the keys were not free; only a new press, after the release, moves it to C.
    world.step(60);
    EXPECT_EQ(focused(), "D");
    world.releaseKey(Key::Left);
    world.step();
    world.tapKey(Key::Left);
    EXPECT_EQ(focused(), "C");
}

TEST_F(FocusWorld, KeysTakenElsewhereAreLeftAlone) {
    grid();
    // Down, Enter and Tab are each tried, since any one of them would otherwise show a first
    // focus.
    focus.keysFree = [] { return false; };
    world.tapKey(Key::Down);
    world.step();
    submit();
    world.tapKey(Key::Tab);
    world.step();
    EXPECT_EQ(focused(), "");
    EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusWorld, AFocusedButtonDestroyedTakesItsFrameAndTheNextFocusBuildsAnother) {
    grid();
    world.tapKey(Key::Down);
    ASSERT_EQ(focused(), "A");
    world.engine().destroy(*world.engine().find("A"));
    // With A gone, B is the first button in drawing order, so the focus passes there without
    // another key.
    world.step(4);
    EXPECT_EQ(focused(), "B");
    EXPECT_TRUE(frameShown());
    // The frame is a child of the button it surrounds. That is why it goes when the button is
    // destroyed, and why a new one has to be built under B.
    EXPECT_EQ(&focus.frame()->transform().parent()->gameObject(), world.engine().find("B"));
}

TEST_F(FocusWorld, ANavigatorRemovedTakesItsFrameWithIt) {
    grid();
    world.tapKey(Key::Down);
    ASSERT_TRUE(frameShown());
    world.engine().destroy(focus.gameObject());
    world.step(2);
    // The frame hangs under button A, which is still alive, so it would stay on screen unless the
    // component removed it. It is looked up by name because `focus` must not be used once its
    // object is destroyed.
    EXPECT_EQ(world.engine().find("FocusFrame"), nullptr);
}

} // namespace
