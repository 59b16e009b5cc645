// What the UI draws and in which order: sibling order is draw order (and the
// pointer hits the top-most), canvases by sorting order, and hidden parts
// of the tree are neither drawn nor hit.
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using testing_support::TestWorld;
using ui_test::drawnNames;
using Names = std::vector<std::string>;

namespace {

TEST(DrawOrder, SiblingOrderIsDrawOrderAndTheTopMostIsHit) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& a = ui.image("A", {0, 0}, {100, 100});
    ui.image("A.child", {10, 10}, {20, 20}, &a.gameObject());
    Image& b = ui.image("B", {50, 50}, {100, 100});
    ui.image("C", {500, 500}, {10, 10});
    EXPECT_EQ(drawnNames(ui.ui()), (Names{"A", "A.child", "B", "C"}));
    // The point (75, 75) lies in A, which spans 0 to 100, and in B, which spans 50 to 150. B is
    // drawn later, so B takes the hit.
    EXPECT_EQ(ui.ui().hitTest({75, 75}), &b);

    // Moving A takes its whole subtree along: A.child still follows A directly, and the same point
    // now hits A.
    a.transform().setAsLastSibling();
    EXPECT_EQ(drawnNames(ui.ui()), (Names{"B", "C", "A", "A.child"}));
    EXPECT_EQ(ui.ui().hitTest({75, 75}), &a);

    // Index 1 counts only the canvas's direct children. B, C, A becomes B, A, C, and A.child
    // travels with its parent.
    a.transform().setSiblingIndex(1);
    EXPECT_EQ(drawnNames(ui.ui()), (Names{"B", "A", "A.child", "C"}));
}

TEST(DrawOrder, HiddenPartsAreNeitherDrawnNorHit) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& back = ui.image("Back", {0, 0}, {200, 200});
    Image& inactive = ui.image("Inactive", {0, 0}, {200, 200});
    ui.image("UnderInactive", {0, 0}, {50, 50}, &inactive.gameObject());
    Image& disabled = ui.image("Disabled", {0, 0}, {200, 200});
    GameObject& nested = ui.element("Nested", {0, 0}, {200, 200});
    Canvas& nestedCanvas = nested.addComponent<Canvas>();
    ui.image("InNested", {0, 0}, {200, 200}, &nested);
    Image& passThrough = ui.image("PassThrough", {0, 0}, {200, 200});
    // Three different switches hide things here. Deactivating an object also hides its children,
    // disabling an Image hides that one graphic, and disabling a nested canvas hides the graphics
    // below it although their own objects stay active.
    inactive.gameObject().setActive(false);
    disabled.setEnabled(false);
    nestedCanvas.setEnabled(false);
    // PassThrough is the last sibling and covers the tested point, so it would win the hit if it
    // still took raycasts. It is drawn all the same.
    passThrough.raycastTarget = false;

    EXPECT_EQ(drawnNames(ui.ui()), (Names{"Back", "PassThrough"}));
    EXPECT_EQ(ui.ui().hitTest({100, 100}), &back);
    EXPECT_TRUE(ui.ui().isPointerOverUi({100, 100}));
    EXPECT_FALSE(ui.ui().isPointerOverUi({300, 300}));

    nestedCanvas.setEnabled(true);
    // The nested canvas draws at its sibling position, between Back and PassThrough, not after
    // everything else on the root canvas.
    EXPECT_EQ(drawnNames(ui.ui()), (Names{"Back", "InNested", "PassThrough"}));

    // The HUD is hidden by disabling its canvas component.
    ui.canvas->setEnabled(false);
    EXPECT_TRUE(ui.ui().drawList().empty());
    EXPECT_EQ(ui.ui().hitTest({100, 100}), nullptr);
}

TEST(DrawOrder, CanvasesDrawBySortingOrderThenByEnabling) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    ui.image("Hud", {0, 0}, {100, 100});
    // Makes a separate root canvas. Its object is passed as the parent because the fixture would
    // otherwise put the image on its own canvas.
    auto canvasWith = [&](const char* name, int order) -> Image& {
        GameObject& root = world.create(std::string(name) + "Canvas");
        root.addComponent<Canvas>().sortingOrder = order;
        return ui.image(name, {0, 0}, {100, 100}, &root);
    };
    Image& popup = canvasWith("Popup", 10);
    canvasWith("Background", -1);
    // Hud's canvas keeps its default order and was created first, so it draws before Later.
    canvasWith("Later", 0);
    EXPECT_EQ(drawnNames(ui.ui()), (Names{"Background", "Hud", "Later", "Popup"}));
    EXPECT_EQ(ui.ui().hitTest({50, 50}), &popup);
}

TEST(DrawOrder, ItemsDescribeWhatToDraw) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    auto picture = Texture::checker(Color::white(), Color::black(), 8, 2);
    Image& icon = ui.image("Icon", {0, 0}, {64, 64});
    icon.sprite = Sprite::make("Rpg", Color(1, 0.5f, 1, 1), picture);
    icon.color = Color(0.5f, 1, 1, 1);
    RawImage& raw = ui.element("Raw", {0, 0}, {64, 64}).addComponent<RawImage>(picture);
    raw.uvRect = {0.5f, 0, 0.5f, 1};
    Text& label = ui.element("Label", {0, 0}, {200, 40}).addComponent<Text>("Cash: 100", 30);
    label.alignment = TextAnchor::MiddleRight;
    label.color = Color::yellow();

    // The size argument replaces the screen size for this one list. At scale 2 the 64-unit icon
    // becomes 128 pixels wide and the 30-unit font becomes 60 pixels.
    const auto items = ui.ui().drawList(Vec2{2560, 1440}); // twice the reference size
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].kind, UiDrawKind::Quad);
    EXPECT_EQ(items[0].texture, picture.get());
    // The colours multiply channel by channel: red 1 x 0.5 and green 0.5 x 1 both give 0.5.
    EXPECT_EQ(items[0].color, Color(0.5f, 0.5f, 1, 1)); // sprite colour x image colour
    EXPECT_FALSE(items[0].filled);
    EXPECT_EQ(items[0].rect, (ScreenRect{0, 0, 128, 128}));
    EXPECT_EQ(items[1].uv, raw.uvRect);
    EXPECT_EQ(items[2].kind, UiDrawKind::Text);
    EXPECT_EQ(items[2].text, "Cash: 100");
    EXPECT_FLOAT_EQ(items[2].fontPixels, 60);
    EXPECT_EQ(items[2].alignment, TextAnchor::MiddleRight);
    EXPECT_EQ(items[2].color, Color::yellow());
    for (const auto& item : items) EXPECT_EQ(item.canvas, ui.canvas);
}

} // namespace
