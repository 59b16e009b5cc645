// Rect layout: anchors, pivot, size and offset place an element in its
// parent's rectangle; the canvas scales everything with the screen.
#include "tests/platform/ui/UiFixture.h"

#include <cmath>
#include <ostream>

using namespace engine;
using testing_support::TestWorld;

namespace {

// The anchors are fractions of the parent and mark out a rectangle in it. sizeDelta is added to
// that rectangle's size, and pivot is the point of the element that anchoredPosition moves. For
// CentredFixedSize the anchor is at (100 + 200, 50 + 100) = (300, 150), and half of 40 x 20 is
// taken off to give (280, 140).
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec3 scale;
    ScreenRect expected; // inside a parent at (100, 50) of 400 x 200
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, PlacesTheElementInItsParent) {
    const LayoutCase c = GetParam();
    TestWorld world;
    ui_test::UiWorld ui(world);
    GameObject& parent = ui.element("Parent", {100, 50}, {400, 200});
    GameObject& child = world.create("Child", &parent.transform());
    auto& layout = child.addComponent<RectTransform>();
    layout.anchorMin = c.anchorMin, layout.anchorMax = c.anchorMax, layout.pivot = c.pivot;
    layout.anchoredPosition = c.anchoredPosition, layout.sizeDelta = c.sizeDelta;
    // Scale lives on the transform and not on the layout, yet rect() has to include it.
    child.transform().setLocalScale(c.scale);
    EXPECT_EQ(layout.rect(), c.expected);
    // The draw list puts it in the same place.
    child.addComponent<Image>();
    // The canvas scale is 1 here, so layout units and drawn pixels can be compared with the same
    // numbers.
    EXPECT_EQ(ui.ui().drawList().at(0).rect, c.expected);
}

// With equal anchors sizeDelta is the size itself; with stretched anchors it is the difference
// from the parent. StretchedWithMargins is 400 - 20 = 380 wide, and its central pivot splits the
// margin, so x is 100 + 10. ScaledAboutItsPivot turns 40 x 20 into 20 x 40 around the unmoved
// point (300, 150), which gives (290, 130).
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        LayoutCase{"CentredFixedSize",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {40, 20},
                   Vec3{1},
                   {280, 140, 40, 20}},
        LayoutCase{"TopLeftCornerWithOffset", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {40, 20}, Vec3{1}, {110, 55, 40, 20}},
        LayoutCase{"BottomRightPivotAtCorner", {1, 1}, {1, 1}, {1, 1}, {0, 0}, {40, 20}, Vec3{1}, {460, 230, 40, 20}},
        LayoutCase{
            "StretchedFillsTheParent", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, Vec3{1}, {100, 50, 400, 200}},
        LayoutCase{
            "StretchedWithMargins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, Vec3{1}, {110, 55, 380, 190}},
        LayoutCase{"TopBarStretchedAcross", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 30}, Vec3{1}, {100, 50, 400, 30}},
        LayoutCase{"ScaledAboutItsPivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {40, 20},
                   Vec3{0.5f, 2, 1},
                   {290, 130, 20, 40}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScaling, KeepsTheLayoutProportionalOnEveryScreen) {
    struct Screen {
        Vec2 size;
        // 0 follows the width, 1 follows the height, and 0.5 gives the geometric mean of both
        // ratios to 1280 x 720: at 2560 x 720 that is the root of 2 x 1. Keeping the reference
        // inside takes the smaller ratio, so 1024 x 768 gives 0.8.
        float match; // below 0: keep the reference inside
        float scale;
    };
    const Screen screens[] = {
        {{1280, 720}, 0.5f, 1}, {{2560, 1440}, 0.5f, 2}, {{640, 360}, 0.5f, 0.5f},
        {{2560, 720}, 0, 2},    {{2560, 720}, 1, 1},     {{2560, 720}, 0.5f, std::sqrt(2.0f)},
        {{2560, 720}, -1, 1},   {{1024, 768}, -1, 0.8f}, {{1280, 800}, -1, 1},
    };
    for (const Screen& s : screens) {
        // Declared before the world so that it is destroyed after it, because the engine is handed
        // its address.
        NullVideoBackend video(s.size);
        TestWorld world;
        world.engine().setVideo(&video);
        ui_test::UiWorld ui(world);
        ui.canvas->matchWidthOrHeight = s.match;
        // This mode has to override the match value, which is also set to -1 in these cases.
        ui.canvas->keepReferenceInside = s.match < 0;
        Image& corner = ui.image("Corner", {0, 0}, {100, 50});
        // Anchor and pivot are both the bottom-right corner and the offset is zero, so the two
        // corners must coincide at any scale.
        corner.gameObject().getComponent<RectTransform>()->place({1, 1}, {0, 0}, {100, 50}, {1, 1});
        EXPECT_FLOAT_EQ(ui.canvas->scaleFactor(), s.scale);
        // Pinned to the bottom-right corner of the screen whatever its size.
        const ScreenRect r = corner.gameObject().getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(r.x + r.width, s.size.x, 0.01f);
        EXPECT_NEAR(r.y + r.height, s.size.y, 0.01f);
        EXPECT_NEAR(r.width, 100 * s.scale, 0.01f);
        const ScreenRect drawn = ui.ui().drawList().at(0).rect;
        EXPECT_NEAR(drawn.x, r.x, 0.01f);
        EXPECT_NEAR(drawn.y, r.y, 0.01f);
    }
}

TEST(CanvasScaling, ANestedCanvasLaysOutInsideItsParent) {
    NullVideoBackend video({2560, 1440});
    TestWorld world;
    world.engine().setVideo(&video);
    ui_test::UiWorld ui(world);
    GameObject& panel = ui.element("Panel", {100, 100}, {200, 200});
    // The nested canvas must keep the panel's rectangle and must not scale again: (100 + 10) x 2
    // is 220, while a second scaling would give 440.
    panel.addComponent<Canvas>();
    Image& inside = ui.image("Inside", {10, 10}, {50, 50}, &panel);
    const ScreenRect expected{220, 220, 100, 100}; // (100 + 10) x 2
    EXPECT_EQ(inside.gameObject().getComponent<RectTransform>()->screenRect(), expected);
    EXPECT_EQ(ui.ui().drawList().at(0).rect, expected);
}

TEST(ImageAspect, PreserveAspectFitsThePictureInsideTheRect) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& wide = ui.image("Wide", {0, 0}, {100, 100});
    wide.sprite = Sprite::make("Wide", Color::white(), std::make_shared<Texture>(40, 20));
    wide.preserveAspect = true;
    // The 40 x 20 picture grows by 2.5 to 100 x 50, and the 50 units left over are split evenly
    // above and below, so y is 25.
    EXPECT_EQ(ui.ui().drawList().at(0).rect, (ScreenRect{0, 25, 100, 50}));
    wide.preserveAspect = false;
    EXPECT_EQ(ui.ui().drawList().at(0).rect, (ScreenRect{0, 0, 100, 100}));
}

} // namespace
