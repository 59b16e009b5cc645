// Sliders (the volume settings): dragged by the pointer, set by code, with
// a change notification only when the value really changes.
#include "platform/ui/Slider.h"
#include "tests/platform/ui/UiFixture.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

struct SliderWorld : testing::Test {
    std::vector<float> changes;
    TestWorld world;
    ui_test::UiWorld ui{world};
    Image& track = ui.image("musicSlider", {100, 100}, {200, 20});
    Slider& slider = track.gameObject().addComponent<Slider>();
    RectTransform& fill = *ui.element("Fill", {0, 0}, {0, 0}, &track.gameObject()).getComponent<RectTransform>();

    void SetUp() override {
        slider.fillRect = &fill;
        slider.onValueChanged().addListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(SliderWorld, DraggingMovesTheValueAndTheFill) {
    ui.mouseDown({150, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    ui.mouseMove({250, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0.75f);
    ui.mouseMove({900, 500}); // past the end, and off the slider
    EXPECT_FLOAT_EQ(slider.value(), 1);
    ui.mouseUp({900, 500});
    EXPECT_EQ(changes, (std::vector<float>{0.25f, 0.75f, 1}));
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 1);
    ui.mouseMove({100, 110}); // released: no more drags
    EXPECT_FLOAT_EQ(slider.value(), 1);
}

TEST_F(SliderWorld, CodeSetsTheValueInsideTheRange) {
    slider.setRange(0, 10);
    slider.setValue(4);
    slider.setValue(4); // unchanged: no notification
    slider.setValue(25);
    slider.setValueWithoutNotify(2);
    EXPECT_EQ(changes, (std::vector<float>{4, 10}));
    EXPECT_FLOAT_EQ(slider.value(), 2);
    EXPECT_FLOAT_EQ(slider.normalizedValue(), 0.2f);
    EXPECT_FLOAT_EQ(fill.anchorMax.x, 0.2f);

    slider.wholeNumbers = true;
    slider.setValue(6.6f);
    EXPECT_FLOAT_EQ(slider.value(), 7);
    slider.setRange(0, 5); // the value follows the range
    EXPECT_FLOAT_EQ(slider.value(), 5);
    EXPECT_EQ(changes.back(), 5);
}

TEST_F(SliderWorld, ANonInteractableSliderIgnoresThePointer) {
    slider.interactable = false;
    ui.mouseDown({250, 110});
    ui.mouseMove({290, 110});
    ui.mouseUp({290, 110});
    EXPECT_FLOAT_EQ(slider.value(), 0);
    EXPECT_TRUE(changes.empty());
}

} // namespace
