// The effects showcase: its label, stepping with the arrows and the keys,
// playing the current effect, and the arrows' press pulse. Clicks are real
// pointer input through an orthographic camera onto real colliders.
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh3D.h"
#include "showcase/ButtonAnimation.h"
#include "showcase/GameManager2.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Counts the fixed steps its object receives, so a test can limit a wait by physics steps rather
// than by frames.
struct FixedSteps : Component {
    int steps = 0;
    void onFixedUpdate() override { ++steps; }
};

// SetUp builds the scene but leaves the GameManager2 object inactive. A test calls begin first,
// which picks the starting effect and switches the object on, and only then sends clicks or keys.
struct Showcase : ::testing::Test {
    TestWorld world;
    Camera* camera = nullptr;
    GameManager2* browser = nullptr;
    TextMesh3D* text = nullptr;

    void SetUp() override {
        for (const char* name : {"Explosion", "Smoke", "MuzzleFlash", "Impact"})
            world.engine().resources().add<Template>(
                name, std::make_shared<Template>(Template{[this, name](GameObject& root) {
                    // Tagged with the template's name, to be found where it was played.
                    auto& where = root.engine().createObject("probe", &root.transform());
                    where.setTag(name);
                }}));
        auto& eye = world.create("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 0, -10});
        camera = &eye.addComponent<Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5;

        // Seen from the camera at z -10, the background at z 1 lies behind the arrows and the
        // instructions at z 0. It is wide enough to lie under them too, so a click on one of them
        // shows whether the nearer piece takes it.
        piece("BG", {0, 0, 1}, {30, 12, 0.1f});
        arrow("UI-arrow-left", {-6, -3, 0});
        arrow("UI-arrow-right", {6, -3, 0});
        piece("Instructions", {0, 3, 0}, {6, 2, 0.1f});

        auto& label = world.create("FxName");
        text = &label.addComponent<TextMesh3D>();
        auto& object = world.create("GameManager2");
        // Switched off before the component is added, so that the label, the effect list and the
        // index from begin are all set by the time the object becomes active.
        object.setActive(false);
        browser = &object.addComponent<GameManager2>();
        browser->text_fx_name = text;
        browser->fx_prefabs = {"Explosion", "Smoke", "MuzzleFlash", "Impact"};
    }

    GameObject& piece(const std::string& name, const Vec3& at, const Vec3& size) {
        auto& o = world.create(name);
        o.transform().setPosition(at);
        o.addComponent<BoxCollider>().size = size;
        return o;
    }
    GameObject& arrow(const std::string& name, const Vec3& at) {
        auto& o = piece(name, at, {1, 1, 0.1f});
        // The unequal sides give a ratio of 1.2 / 0.8 = 1.5, which the pulse test uses to see that
        // both shrink and grow together.
        o.transform().setLocalScale({1.2f, 0.8f, 1});
        o.addComponent<ButtonAnimation>();
        return o;
    }
    // The index is zero-based and must be set before activation; the one step after it lets the
    // browser show its label.
    void begin(int index = 0) {
        browser->index_fx = index;
        browser->gameObject().setActive(true);
        world.step();
    }

    // Relies on the test world running on a ScriptedInputBackend; the cast result is used without
    // a check.
    ScriptedInputBackend& devices() { return *dynamic_cast<ScriptedInputBackend*>(world.engine().inputBackend()); }
    Vec2 screenOf(const Vec3& worldPoint) {
        const Vec3 p = camera->worldToScreenPoint(worldPoint);
        return {p.x, p.y};
    }
    // A press of the left mouse button over that world point, seen next frame.
    void queueClick(const Vec3& worldPoint) {
        // Projected when the click is queued and captured by value, so a later change to the
        // camera or the scene does not move it.
        const Vec2 at = screenOf(worldPoint);
        devices().queue([at](InputState& s) {
            s.pointerPosition = at;
            s.setPointerButton(PointerButton::Left, true);
        });
    }
    // The release gets a frame of its own, so the next click starts with the button up and counts
    // as a new press.
    void releaseClick() {
        devices().queue([](InputState& s) { s.setPointerButton(PointerButton::Left, false); });
        world.step();
    }
    void click(const Vec3& worldPoint) {
        queueClick(worldPoint);
        world.step();
        releaseClick();
    }
    // Every effect made so far, with where it stands.
    std::vector<std::pair<std::string, Vec3>> effects() {
        // Grouped in the order of fx_prefabs, not in the order played, so a test that plays
        // several effects can't read their sequence from this.
        std::vector<std::pair<std::string, Vec3>> found;
        for (const std::string& name : browser->fx_prefabs)
            for (GameObject* o : world.engine().findAllWithTag(name))
                found.emplace_back(name, o->transform().position());
        return found;
    }
};

TEST_F(Showcase, LabelShowsTheOneBasedNumberAndTheTemplateName) {
    begin(2);
    EXPECT_EQ(text->text, "[3] MuzzleFlash");
}

// One key press: the index before it and the index expected after it, both zero-based.
struct KeyCase {
    const char* name;
    Key key;
    int from, to;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class ShowcaseKeys : public Showcase, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ShowcaseKeys, StepAndWrap) {
    const KeyCase c = GetParam();
    begin(c.from);
    world.tapKey(c.key);
    world.step();
    EXPECT_EQ(browser->index_fx, c.to);
    // The label is one-based: X from index 3 wraps to 0 and must read "[1] Explosion", Z from 0
    // wraps to 3 and must read "[4] Impact".
    EXPECT_EQ(text->text, "[" + std::to_string(c.to + 1) + "] " + browser->fx_prefabs[static_cast<std::size_t>(c.to)]);
}

INSTANTIATE_TEST_SUITE_P(Keys, ShowcaseKeys,
                         ::testing::Values(KeyCase{"XWrapsPastTheLast", Key::X, 3, 0},
                                           KeyCase{"RightSteps", Key::Right, 1, 2},
                                           KeyCase{"ZWrapsBelowTheFirst", Key::Z, 0, 3},
                                           KeyCase{"LeftSteps", Key::Left, 2, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Showcase, ArrowClickSteps) {
    begin();
    click({6, -3, 0});
    EXPECT_EQ(text->text, "[2] Smoke");
    EXPECT_TRUE(world.engine().find("UI-arrow-right")->getComponent<ButtonAnimation>()->pulsing());
    // The first left click goes from index 1 back to 0, the second wraps from 0 to 3, hence "[4]
    // Impact".
    click({-6, -3, 0});
    click({-6, -3, 0});
    EXPECT_EQ(text->text, "[4] Impact");
    EXPECT_TRUE(effects().empty()) << "the background under the arrow plays nothing";
}

TEST_F(Showcase, ClickAndKeyOnOneFrameStepTwice) {
    begin();
    // Both inputs are queued before the single step, so they arrive on one frame. Each must count:
    // 0 to 1 for one, 1 to 2 for the other.
    queueClick({6, -3, 0});
    world.pressKey(Key::X);
    world.step();
    EXPECT_EQ(browser->index_fx, 2);
    EXPECT_EQ(text->text, "[3] MuzzleFlash");
}

TEST_F(Showcase, BackgroundClickPlaysTheEffectWhereClicked) {
    begin(1);
    // This point misses the instructions, which cover x -3 to 3 and y 2 to 4, and both arrows, so
    // the background takes the click.
    click({-3.5f, 1.5f, 0});
    const auto made = effects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, "Smoke");
    // The point goes through screen coordinates and back, so x and y are compared with a
    // tolerance. The z must be 0, although the background's front face is at 1 - 0.05 = 0.95.
    EXPECT_NEAR(made[0].second.x, -3.5f, 0.01f);
    EXPECT_NEAR(made[0].second.y, 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(made[0].second.z, 0);
}

TEST_F(Showcase, SpacePlaysAtTheOriginWhereverThePointerIs) {
    begin(3);
    // Moves the pointer without pressing a button, so an effect played at the pointer would show
    // up away from the origin.
    devices().queue([p = screenOf({-4, -2, 0})](InputState& s) { s.pointerPosition = p; });
    world.tapKey(Key::Space);
    world.step();
    const auto made = effects();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].first, "Impact");
    EXPECT_EQ(made[0].second, Vec3(0));
}

TEST_F(Showcase, FirstClickOnTheInstructionsTakesThemAway) {
    begin();
    // This click only removes the instructions; it must not also reach the background behind them.
    click({0, 3, 0});
    EXPECT_EQ(world.engine().find("Instructions"), nullptr);
    EXPECT_TRUE(effects().empty());
    click({0, 3, 0}); // now the background is there
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(Showcase, ArrowPulseShrinksGrowsAndRestoresItsExactSize) {
    begin();
    GameObject& right = *world.engine().find("UI-arrow-right");
    auto& steps = right.addComponent<FixedSteps>();
    auto& pulse = *right.getComponent<ButtonAnimation>();
    world.tapKey(Key::X);
    const Vec3 afterPress = right.transform().localScale();
    EXPECT_TRUE(pulse.pulsing());
    EXPECT_LT(afterPress.y, 0.8f);

    // Counted from the press, so the limit of 20 below covers the pulse alone and a pulse that
    // never ends fails instead of hanging the test.
    const int stepsAtPress = steps.steps;
    float lastY = 0;
    while (pulse.pulsing()) {
        const Vec3 s = right.transform().localScale();
        // Not strictly greater, so a frame that leaves the size unchanged also passes.
        EXPECT_GE(s.y, lastY);
        EXPECT_NEAR(s.x / s.y, 1.5f, 1e-4f) << "both sides grow alike";
        EXPECT_EQ(s.z, 1);
        lastY = s.y;
        world.step();
        ASSERT_LT(steps.steps - stepsAtPress, 20) << "the pulse never ended";
    }
    // Growth by a factor of 1.15 does not land on 0.8, so an exact match shows that the original
    // size was put back.
    EXPECT_EQ(right.transform().localScale(), Vec3(1.2f, 0.8f, 1));
}

TEST_F(Showcase, PulseStepsFromHalfSizeByFifteenPercent) {
    begin();
    GameObject& left = *world.engine().find("UI-arrow-left");
    auto& pulse = *left.getComponent<ButtonAnimation>();
    // Go and onFixedUpdate are called directly, with no world step in between, so each call is
    // exactly one growth step.
    pulse.Go();
    EXPECT_EQ(left.transform().localScale(), Vec3(0.6f, 0.4f, 1));
    // Five growth steps pass the size (0.5 x 1.15^5 > 1); the sixth restores it.
    for (int i = 1; i <= 5; ++i) {
        pulse.onFixedUpdate();
        EXPECT_NEAR(left.transform().localScale().y, 0.4f * std::pow(1.15f, static_cast<float>(i)), 1e-5f);
    }
    // The height runs 0.4, 0.46, 0.529, 0.608, 0.700, 0.805. The fifth step is already past 0.8
    // and the pulse is still on; only the next call notices this and restores the size.
    EXPECT_GT(left.transform().localScale().y, 0.8f);
    EXPECT_TRUE(pulse.pulsing());
    pulse.onFixedUpdate();
    EXPECT_FALSE(pulse.pulsing());
    EXPECT_EQ(left.transform().localScale(), Vec3(1.2f, 0.8f, 1));
}

} // namespace
