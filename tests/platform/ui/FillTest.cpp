// Filled images (health bar, loading bar, radial timers) show fillAmount of
// themselves, from the chosen origin.
#include "tests/platform/ui/UiFixture.h"

#include <limits>
#include <ostream>

using namespace engine;
using testing_support::TestWorld;
using Shape = std::vector<Vec2>;

namespace {

TEST(FillAmount, IsKeptBetweenEmptyAndFull) {
    Image image;
    // NaN needs its own care, because every ordered comparison with it is false and a plain clamp
    // can let it through. It has to end up as 0, so that a bar with no maximum looks empty.
    const std::pair<float, float> cases[] = {
        {0.25f, 0.25f},
        {0, 0},
        {1, 1},
        {-3, 0},
        {1.5f, 1},
        {std::numeric_limits<float>::quiet_NaN(), 0}, // health 0 of a maximum of 0
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (const auto& [asked, kept] : cases) {
        image.setFillAmount(asked);
        EXPECT_EQ(image.fillAmount(), kept) << "asked " << asked;
    }
}

// One fill setting and the outline it must give. Points are fractions of the image's rectangle
// with (0, 0) at the top left and y growing downwards. What origin means depends on the method: 0
// is left for Horizontal, bottom for Vertical and top for Radial360.
struct FillCase {
    // Also becomes the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Shape expected;
};

// GoogleTest finds this through the argument's namespace, so it has to stay in the same one as
// FillCase.
void PrintTo(const FillCase& c, std::ostream* out) { *out << c.name; }

class Fill : public testing::TestWithParam<FillCase> {};

TEST_P(Fill, ShowsThePartFromTheOrigin) {
    const FillCase c = GetParam();
    Image image;
    image.type = ImageType::Filled;
    image.fillMethod = c.method, image.fillOrigin = c.origin, image.fillClockwise = c.clockwise;
    image.setFillAmount(c.amount);
    const Shape shape = image.fillShape();
    // Stops the test on a length mismatch, as the loop below would otherwise index past the end of
    // the shorter list.
    ASSERT_EQ(shape.size(), c.expected.size());
    for (std::size_t i = 0; i < shape.size(); ++i) {
        EXPECT_NEAR(shape[i].x, c.expected[i].x, 1e-5f) << "point " << i;
        EXPECT_NEAR(shape[i].y, c.expected[i].y, 1e-5f) << "point " << i;
    }
}

// A full radial fill gives this plain rectangle, with no centre point.
const Shape whole{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// The radial amounts are fractions of a turn. An eighth is 45 degrees, which ends exactly on the
// top-right corner, so that corner appears once and the fan has three points. A quarter passes the
// corner and ends at (1, 0.5).
INSTANTIATE_TEST_SUITE_P(
    Methods, Fill,
    testing::Values(
        FillCase{"Empty", FillMethod::Horizontal, 0, true, 0, {}},
        FillCase{"Full", FillMethod::Radial360, 0, true, 1, whole},
        FillCase{"FromTheLeft", FillMethod::Horizontal, 0, true, 0.25f, {{0, 0}, {0.25f, 0}, {0.25f, 1}, {0, 1}}},
        FillCase{"FromTheRight", FillMethod::Horizontal, 1, true, 0.25f, {{0.75f, 0}, {1, 0}, {1, 1}, {0.75f, 1}}},
        FillCase{"FromTheBottom", FillMethod::Vertical, 0, true, 0.25f, {{0, 0.75f}, {1, 0.75f}, {1, 1}, {0, 1}}},
        FillCase{"FromTheTop", FillMethod::Vertical, 1, true, 0.25f, {{0, 0}, {1, 0}, {1, 0.25f}, {0, 0.25f}}},
        // A fan from the centre, starting at the top and passing the top-right corner.
        FillCase{"RadialQuarterClockwise",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.25f,
                 {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}, {1, 0.5f}}},
        FillCase{
            "RadialEighthStopsAtTheCorner", FillMethod::Radial360, 0, true, 0.125f, {{0.5f, 0.5f}, {0.5f, 0}, {1, 0}}},
        FillCase{"RadialHalfAntiClockwiseFromTheRight",
                 FillMethod::Radial360,
                 1,
                 false,
                 0.5f,
                 {{0.5f, 0.5f}, {1, 0.5f}, {1, 0}, {0, 0}, {0, 0.5f}}},
        FillCase{"RadialThreeQuartersFromTheBottom",
                 FillMethod::Radial360,
                 2,
                 true,
                 0.75f,
                 {{0.5f, 0.5f}, {0.5f, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FillAmount, TheHealthBarDrawsOnlyItsFilledPart) {
    TestWorld world;
    ui_test::UiWorld ui(world);
    Image& bar = ui.image("imgBaseHealth", {0, 0}, {200, 20});
    const auto simple = ui.ui().drawList().at(0);
    EXPECT_FALSE(simple.filled);
    bar.type = ImageType::Filled;
    // No method or origin is set, so the expected shape also pins the defaults: horizontal, from
    // the left.
    bar.setFillAmount(60.0f / 100.0f);
    const auto item = ui.ui().drawList().at(0);
    EXPECT_TRUE(item.filled);
    EXPECT_EQ(item.fillShape, (Shape{{0, 0}, {0.6f, 0}, {0.6f, 1}, {0, 1}}));
    EXPECT_EQ(item.rect, (ScreenRect{0, 0, 200, 20})); // the rect stays, the shape cuts it
    // An empty bar is still there for the pointer, but shows nothing.
    bar.setFillAmount(0);
    // The item must stay in the list with an empty shape, since at(0) throws if the list is empty.
    // The hit test goes by the rectangle, not by the filled part.
    EXPECT_TRUE(ui.ui().drawList().at(0).fillShape.empty());
    EXPECT_EQ(ui.ui().hitTest({10, 10}), &bar);
}

} // namespace
