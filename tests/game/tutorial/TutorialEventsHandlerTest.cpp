// The step detectors, driven through the virtual input layer and real
// trigger contacts.
#include "game/tutorial/TutorialEventsHandler.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using testing_support::TestWorld;
using Events = TutorialEventsHandler::Events;

namespace {

// How often each event fired since the test began; nothing resets it, so tests over several phases
// compare with an earlier copy or expect running totals.
struct Counts {
    int drag = 0, endDrag = 0, button = 0, key = 0, trigger = 0, complete = 0;
};

// Base of all the detector tests: gtest builds a fresh one for each test, so world and counters
// start clean every time.
struct Detectors : ::testing::Test {
    TestWorld world;
    Counts counts;

    // Hooks a counter to all six events, whichever kind is being watched, so that an event which
    // should have stayed silent is noticed as well.
    TutorialEventsHandler& detector(Events kind) {
        auto& d = world.create("Detector").addComponent<TutorialEventsHandler>();
        d.tutorialEvents = kind;
        d.OnDrag.add([this] { ++counts.drag; });
        d.EndDrag.add([this] { ++counts.endDrag; });
        d.OnButtonPress.add([this] { ++counts.button; });
        d.OnKeyPress.add([this] { ++counts.key; });
        d.OnTrigger.add([this] { ++counts.trigger; });
        d.OnActionComplete.add([this] { ++counts.complete; });
        return d;
    }
    // Sets both axes each time, so nothing of the previous point lingers on the other one.
    void stick(float h, float v) {
        world.axis("Horizontal", h);
        world.axis("Vertical", v);
    }
};

struct DragCase {
    float h, v;
    int dragsPerFrame; // OnDrag on every frame of the hold, or none
    int endDrags;      // EndDrag over the whole hold
};

// One stick path, held a few frames per point: inside the threshold nothing
// happens, beyond it OnDrag fires every frame, easing back inside continues
// nothing, and only full rest ends the drag, once.
const DragCase dragPath[] = {
    {0.3f, 0.3f, 0, 0}, {0.36f, 0, 1, 0}, {0.2f, 0, 0, 0}, {0, 0, 0, 1},        {0, 0, 0, 0},
    {0, -0.36f, 1, 0},  {0.35f, 0, 0, 0}, {0, 0, 0, 1},    {-0.5f, 0.1f, 1, 0}, {0, 0, 0, 1},
};

// The names are looked up by the enumerator's numeric value, so their order must follow Events,
// and a new enumerator needs its name here.
std::string eventsName(const ::testing::TestParamInfo<Events>& info) {
    static constexpr const char* names[] = {"Drag", "EndDrag", "ButtonPressed", "KeyPressed", "Trigger", "Complete"};
    return names[static_cast<int>(info.param)];
}

} // namespace

// Beside the detector's own class, where the test framework looks for it.
void PrintTo(Events kind, std::ostream* out) { *out << eventsName(::testing::TestParamInfo<Events>(kind, 0)); }

namespace {

class DragDetector : public Detectors, public ::testing::WithParamInterface<Events> {};

TEST_P(DragDetector, FollowsTheStickPath) {
    auto& d = detector(GetParam());
    world.step();
    constexpr int holdFrames = 4;
    // The points bracket the threshold: 0.35 does not drag and 0.36 does. It applies to each axis
    // by itself, since (0.3, 0.3) is about 0.42 long and still does nothing. A second frame group
    // at rest gives no second EndDrag.
    for (const DragCase& c : dragPath) {
        stick(c.h, c.v);
        // The counters run on along the whole path, so each point is judged by the difference. At
        // (0.36, 0) four held frames must add 4 drags and no EndDrag.
        const Counts before = counts;
        world.step(holdFrames);
        EXPECT_EQ(counts.drag - before.drag, c.dragsPerFrame * holdFrames) << "at (" << c.h << ", " << c.v << ")";
        EXPECT_EQ(counts.endDrag - before.endDrag, c.endDrags) << "at (" << c.h << ", " << c.v << ")";
        EXPECT_FLOAT_EQ(d.h, c.h);
        EXPECT_FLOAT_EQ(d.v, c.v);
    }
    // Moving the stick must not set off the events of the other kinds.
    EXPECT_EQ(counts.button + counts.key + counts.trigger + counts.complete, 0);
}

// Both kinds run the same path with the same expected counts, so watching either one delivers
// OnDrag as well as EndDrag.
INSTANTIATE_TEST_SUITE_P(Kinds, DragDetector, ::testing::Values(Events::Drag, Events::EndDrag), eventsName);

TEST_F(Detectors, KeysMoveTheStickToo) {
    detector(Events::Drag);
    world.step();
    world.pressKey(Key::W);
    // One drag for each of the three frames, so the key has to push the axis past the threshold
    // from the first frame on.
    world.step(3);
    EXPECT_EQ(counts.drag, 3);
    world.releaseKey(Key::W);
    world.step(2);
    EXPECT_EQ(counts.endDrag, 1);
}

TEST_F(Detectors, ButtonCountsOncePerPressOnTheFrameItGoesDown) {
    auto& d = detector(Events::ButtonPressed);
    d.axisName = "Jump";
    world.step();
    world.press("Jump");
    world.step();
    EXPECT_EQ(counts.button, 1);
    // Ten more frames with the button still down must leave the count at 1.
    world.step(10);
    EXPECT_EQ(counts.button, 1) << "held is not pressed again";
    world.release("Jump");
    world.step();
    world.pressKey(Key::Space); // the same button from the keyboard
    world.step(5);
    EXPECT_EQ(counts.button, 2);
    // Space is still held here, so this also shows that another button going down does not count
    // the watched one again.
    world.press("Fire1");
    world.step();
    EXPECT_EQ(counts.button, 2) << "another button";
}

TEST_F(Detectors, KeyCountsOncePerPress) {
    auto& d = detector(Events::KeyPressed);
    d.btnKeyCode = Key::Q;
    world.step();
    world.pressKey(Key::Q);
    world.step(5);
    world.releaseKey(Key::Q);
    world.step();
    EXPECT_EQ(counts.key, 1);
    // A different key must leave the count unchanged, while the next tap of Q raises it to 2.
    world.tapKey(Key::E);
    world.step();
    EXPECT_EQ(counts.key, 1);
    world.tapKey(Key::Q);
    world.step();
    EXPECT_EQ(counts.key, 2);
}

// One visitor entering the volume: the kind the detector watches, the visitor's tag, and how often
// OnTrigger should fire.
struct TriggerCase {
    const char* name;
    Events kind;
    const char* visitorTag;
    int triggers;
};

// gtest finds this by argument type and prints the case's name in place of its raw bytes.
void PrintTo(const TriggerCase& c, std::ostream* out) { *out << c.name; }

class TriggerDetector : public Detectors, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TriggerDetector, CountsOnlyItsTagAndOnlyWhenWatchingTriggers) {
    const TriggerCase c = GetParam();
    auto& d = detector(c.kind);
    d.triggerTag = "Player";
    auto& volume = d.gameObject().addComponent<BoxCollider>();
    volume.size = Vec3{2};
    volume.isTrigger = true;

    auto& visitor = world.create("Visitor");
    visitor.setTag(c.visitorTag);
    // Starts well clear of the volume. The boxes are 2 and 1 wide, so they touch only when the
    // centres are within 1.5 of each other on every axis; at 20 apart the first frames pass
    // without contact.
    visitor.transform().setPosition({0, 0, -20});
    visitor.addComponent<BoxCollider>().size = Vec3{1};
    auto& body = visitor.addComponent<Rigidbody>();
    // The test moves the visitor through its transform, so neither forces nor gravity may shift
    // it.
    body.isKinematic = true;
    body.useGravity = false;
    world.step(3);
    visitor.transform().setPosition({0, 0, 0});
    // The visitor stays inside for all ten frames, yet the tagged case expects 1: entering counts,
    // remaining does not.
    world.step(10);
    EXPECT_EQ(counts.trigger, c.triggers);
}

// The last case has the right tag but watches buttons, which separates the check of the kind from
// the check of the tag.
INSTANTIATE_TEST_SUITE_P(Visitors, TriggerDetector,
                         ::testing::Values(TriggerCase{"TaggedVisitor", Events::Trigger, "Player", 1},
                                           TriggerCase{"OtherTag", Events::Trigger, "Enemy", 0},
                                           TriggerCase{"NotWatchingTriggers", Events::ButtonPressed, "Player", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class CompleteDetector : public Detectors, public ::testing::WithParamInterface<Events> {};

TEST_P(CompleteDetector, ActionCompleteFiresWhateverIsWatched) {
    auto& d = detector(GetParam());
    world.step();
    // Called directly, without input or contact. The suite below repeats it for all six kinds, and
    // each must report exactly one completion.
    d.ActionComplete();
    EXPECT_EQ(counts.complete, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, CompleteDetector,
                         ::testing::Values(Events::Drag, Events::EndDrag, Events::ButtonPressed, Events::KeyPressed,
                                           Events::Trigger, Events::Complete),
                         eventsName);

} // namespace

#include "game/tutorial/TutorialCondition.h"

namespace {

TEST(TutorialConditionTest, FiresOnceOnTheFirstFrameTheTestHolds) {
    TestWorld world;
    bool holds = false;
    int met = 0;
    auto& c = world.create("Condition").addComponent<TutorialCondition>();
    // Captures the flag by reference, so setting holds further down changes what the component
    // sees on its next frame.
    c.condition = [&] { return holds; };
    c.OnMet.add([&] { ++met; });
    world.step(5);
    EXPECT_EQ(met, 0);
    holds = true;
    world.step();
    EXPECT_EQ(met, 1);
    // The condition still holds during these frames, so a count that stays at 1 shows that it
    // reports once and not on every frame.
    world.step(5);
    EXPECT_EQ(met, 1);
    EXPECT_TRUE(c.met());
}

} // namespace
