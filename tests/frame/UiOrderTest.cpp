// The canvases' drawing order is kept from frame to frame; it must still
// follow every change made after a frame was drawn.

#include "tests/platform/ui/UiFixture.h"

#include <functional>

using namespace engine;
using testing_support::TestWorld;
using ui_test::drawnNames;
using Names = std::vector<std::string>;

namespace {

TEST(UiOrder, ChangesAfterADrawnFrameReorderTheNext) {
    struct Case {
        const char* change;
        std::function<void(Canvas& a, Canvas& b)> apply;
        Names drawn;
    };
    // Canvases drawn later lie on top. Raising A's sorting order to 5 moves it behind B in the
    // list, and so does switching it off and on, as it then rejoins after B at an equal order. A
    // nested B still follows its parent A.
    const Case cases[] = {
        {"nothing", [](Canvas&, Canvas&) {}, {"A", "B"}},
        {"a sorting order raised", [](Canvas& a, Canvas&) { a.sortingOrder = 5; }, {"B", "A"}},
        {"a canvas switched off and on",
         [](Canvas& a, Canvas&) { a.setEnabled(false), a.setEnabled(true); },
         {"B", "A"}},
        {"a canvas nested in the other",
         [](Canvas& a, Canvas& b) { b.transform().setParent(&a.transform()); },
         {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        TestWorld world;
        ui_test::UiWorld ui(world);
        // The fixture's own canvas is switched off so that the drawn names come from A and B
        // alone.
        ui.canvas->setEnabled(false);
        auto canvasWith = [&](const char* name) -> Canvas& {
            GameObject& root = world.create(std::string(name) + "Canvas");
            Canvas& canvas = root.addComponent<Canvas>();
            ui.image(name, {0, 0}, {100, 100}, &root);
            return canvas;
        };
        Canvas& a = canvasWith("A");
        Canvas& b = canvasWith("B");
        // This first draw settles an order before the change; without it the check below would
        // only test an order built from nothing.
        ASSERT_EQ(drawnNames(ui.ui()), (Names{"A", "B"}));
        c.apply(a, b);
        EXPECT_EQ(drawnNames(ui.ui()), c.drawn);
    }
}

} // namespace
