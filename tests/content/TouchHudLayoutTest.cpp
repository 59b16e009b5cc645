// With the touch controls on screen, every control is whole on the screen,
// within a thumb's reach, as big as it was designed, and clear of every
// readout of the HUD and of every other control, and no readout covers
// another: on the window shapes players have, at every HUD scale the
// settings allow, after either changes during a level, and in the tutorial.

#include "content/Settings.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/controls/TouchControlsBuilder.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/LevelFixture.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace {

using engine::ScreenRect;

struct Shape {
    const char* name;
    engine::Vec2 screen;
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.name << " (" << s.screen.x << "x" << s.screen.y << ")";
}

const Shape shapes[] = {
    {"Phone19_5x9", {2532, 1170}}, {"WebPhone19_5x9", {844, 390}}, {"Phone20x9", {2400, 1080}},
    {"Wide21x9", {2560, 1080}},    {"Screen16x9", {1280, 720}},    {"Screen16x10", {1280, 800}},
    {"Tablet4x3", {1024, 768}},
};

// The slider's ends and the steps between.
const float hudScales[] = {content::Settings::hudScaleRange.min, 1, 1.25f, content::Settings::hudScaleRange.max};

// What a player reads (or presses) on the level's HUD. The top bar holds the
// base's bar, the clock and the TARGETS count; the ring round the crosshair
// tells when the launcher is ready.
const std::vector<std::string> levelReadouts{"TopBar",    "btnPause", "CashPlate",        "btnRocket2",    "Radar",
                                             "imgWeapon", "txtAmmo",  "txtBomberInbound", "txtOutOfRange", "ReadyRing"};
// What the top bar and the cash plate hold, checked against each other.
const std::vector<std::string> plateReadouts{"BaseLabel",   "imgHealth", "txtTime",     "TargetsLabel",
                                             "txtRequired", "CashLabel", "txtTotalCash"};
// The tutorial's instruction with its buttons.
const std::vector<std::string> tutorialReadouts{"pnlIns", "btnTutorialNext", "btnSkipTutorial", "ReadyRing"};
// Readouts that are buttons a thumb presses in play: GUIDED is the only
// touch way to fire a guided rocket.
const std::vector<std::string> pressedReadouts{"btnRocket2"};

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

bool inside(const ScreenRect& r, engine::Vec2 screen) {
    return r.x >= 0 && r.y >= 0 && r.max().x <= screen.x && r.max().y <= screen.y;
}

// Readouts shown only at times (the warnings, the ring) are looked for
// hidden too: the controls must leave their places free all the same.
engine::GameObject* findShownOrHidden(engine::Transform& under, const std::string& name) {
    for (engine::Transform* child : under.children()) {
        if (child->gameObject().name() == name) return &child->gameObject();
        if (auto* found = findShownOrHidden(*child, name)) return found;
    }
    return nullptr;
}

float designedSize(const std::string& control) {
    const engine::TouchControlsLayout layout;
    if (control == "Stick") return layout.stickRadius * 2;
    for (const auto& b : layout.buttons)
        if (b.buttonName == control) return b.size;
    return 0;
}

bool withinThumbsReach(const ScreenRect& r, engine::Vec2 screen) {
    // A thumb held at a bottom corner sweeps about the height of a phone
    // on its side, and no further than its own half of the screen.
    const engine::Vec2 centre = r.center();
    const float fromCorner = std::min(glm::length(centre - engine::Vec2{0, screen.y}), glm::length(centre - screen));
    return fromCorner <= std::min(screen.y, screen.x / 2);
}

void showTouchControls(testing_support::TestWorld& world, engine::VideoBackend& video, float hudScale) {
    world.engine().setVideo(&video);
    GameManager::countLevelFail = 0;
    content::registerContent(world.engine());
    content::Settings settings = content::Settings::load(&world.prefs());
    settings.touchControls = content::TouchControlsMode::Always;
    settings.hudScale = hudScale;
    settings.save(world.prefs());
}

void startLevel(testing_support::TestWorld& world, engine::VideoBackend& video, float hudScale) {
    showTouchControls(world, video, hudScale);
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    ASSERT_TRUE(playPastTheMissionCard(world));
    world.step(2);
}

ScreenRect readoutRect(testing_support::TestWorld& world, const std::string& name) {
    engine::GameObject* object = nullptr;
    for (const char* canvas : {"CanvasHUD", "HUD", "TutorialCanvas"})
        if (auto* under = world.engine().find(canvas); under && !object)
            object = findShownOrHidden(under->transform(), name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->getComponent<engine::RectTransform>()->screenRect() : ScreenRect{};
}

// Two readouts in one place (a warning over a button, a bar under the
// clock) hide each other, also when only one of them shows at times.
void expectApart(const std::vector<std::string>& names, const std::vector<ScreenRect>& rects) {
    for (std::size_t i = 0; i < rects.size(); ++i)
        for (std::size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i], rects[j])) << names[i] << " overlaps " << names[j];
}

void expectPlatesApart(testing_support::TestWorld& world) {
    std::vector<ScreenRect> rects;
    for (const std::string& name : plateReadouts) rects.push_back(readoutRect(world, name));
    expectApart(plateReadouts, rects);
}

// Every check on the controls under `rootName` as they are now laid out on
// `screen` (pixels), shown or hidden (the tutorial brings each out at its step).
void expectClearOfEachOther(testing_support::TestWorld& world, engine::Vec2 screen,
                            const std::vector<std::string>& readouts, const char* rootName = "TouchControls") {
    auto* root = world.engine().find(rootName);
    ASSERT_TRUE(root && root->activeInHierarchy());
    struct Control {
        std::string name;
        ScreenRect at;
        float size;
    };
    std::vector<Control> controls;
    for (engine::Transform* child : root->transform().children()) {
        engine::GameObject& o = child->gameObject();
        if (o.name() == "LookArea" || o.name() == "pnlOverlay") continue;
        const auto* rect = o.getComponent<engine::RectTransform>();
        controls.push_back({o.name(), rect->screenRect(), std::min(rect->rect().width, rect->rect().height)});
    }
    ASSERT_GE(controls.size(), 9u);

    for (const Control& c : controls) {
        EXPECT_TRUE(inside(c.at, screen)) << c.name << " is cut at the screen's edge";
        EXPECT_TRUE(withinThumbsReach(c.at, screen)) << c.name << " is out of a thumb's reach";
        EXPECT_GE(c.size + 0.01f, designedSize(c.name)) << c.name << " shrank";
    }
    // A thumb that lands on two controls at once presses the wrong one.
    for (std::size_t i = 0; i < controls.size(); ++i)
        for (std::size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(overlap(controls[i].at, controls[j].at))
                << controls[i].name << " overlaps " << controls[j].name;

    std::vector<ScreenRect> shown;
    for (const std::string& readout : readouts) {
        shown.push_back(readoutRect(world, readout));
        for (const Control& c : controls) EXPECT_FALSE(overlap(c.at, shown.back())) << c.name << " covers " << readout;
        if (std::find(pressedReadouts.begin(), pressedReadouts.end(), readout) != pressedReadouts.end()) {
            EXPECT_TRUE(withinThumbsReach(shown.back(), screen)) << readout << " is out of a thumb's reach";
        }
    }
    expectApart(readouts, shown);
}

class TouchHudLayout : public testing::TestWithParam<std::tuple<Shape, float>> {};

TEST_P(TouchHudLayout, EveryControlIsClearOfTheReadoutsAndOfEachOther) {
    const auto [shape, hudScale] = GetParam();
    testing_support::TestWorld world;
    engine::NullVideoBackend video(shape.screen);
    startLevel(world, video, hudScale);
    expectClearOfEachOther(world, shape.screen, levelReadouts);
    expectPlatesApart(world);
}

INSTANTIATE_TEST_SUITE_P(Shapes, TouchHudLayout,
                         testing::Combine(testing::ValuesIn(shapes), testing::ValuesIn(hudScales)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "Hud" +
                                 std::to_string(std::lround(std::get<1>(info.param) * 100));
                         });

// The player changes the HUD scale in the pause menu's settings, or turns a
// tablet's window: the controls follow within the frame.
TEST(TouchHudLayoutChange, TheControlsFollowTheHudScaleAndTheWindowDuringALevel) {
    testing_support::TestWorld world;
    engine::NullVideoBackend phone({2532, 1170}), tablet({1024, 768});
    startLevel(world, phone, 1);
    world.prefs().setFloat("HudScale", content::Settings::hudScaleRange.max);
    world.step(1);
    expectClearOfEachOther(world, phone.screenSize(), levelReadouts);
    world.engine().setVideo(&tablet);
    world.step(1);
    expectClearOfEachOther(world, tablet.screenSize(), levelReadouts);
}

// The tutorial's training controls (two more buttons for its drills) and
// its instruction, whose HUD does not scale.
class TutorialTouchLayout : public testing::TestWithParam<Shape> {};

TEST_P(TutorialTouchLayout, EveryControlIsClearOfTheInstructionAndOfEachOther) {
    testing_support::TestWorld world;
    engine::NullVideoBackend video(GetParam().screen);
    showTouchControls(world, video, 1);
    ASSERT_TRUE(world.engine().scenes().loadImmediately("Tutorial"));
    world.step(2);
    expectClearOfEachOther(world, GetParam().screen, tutorialReadouts, "TrainingControls");
}

INSTANTIATE_TEST_SUITE_P(Shapes, TutorialTouchLayout, testing::ValuesIn(shapes),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
