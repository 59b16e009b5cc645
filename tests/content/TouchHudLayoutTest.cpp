// With the touch controls on screen, no control lies over a readout of the
// HUD (the ammunition, the weapon, the cash, the guided stock) or over
// another control, on any window shape and HUD scale.

#include "content/Settings.h"
#include "platform/backend/null/NullBackends.h"
#include "platform/ui/RectTransform.h"
#include "tests/content/LevelFixture.h"

#include <ostream>
#include <vector>

namespace {

struct Shape {
    engine::Vec2 screen;
    float hudScale;
};

std::ostream& operator<<(std::ostream& out, const Shape& s) {
    return out << s.screen.x << "x" << s.screen.y << " at HUD scale " << s.hudScale;
}

bool overlap(const engine::ScreenRect& a, const engine::ScreenRect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

class TouchHudLayout : public testing::TestWithParam<Shape> {};

TEST_P(TouchHudLayout, NoTouchControlCoversAReadout) {
    testing_support::TestWorld world;
    engine::NullVideoBackend video(GetParam().screen);
    world.engine().setVideo(&video);
    GameManager::countLevelFail = 0;
    content::registerContent(world.engine());
    content::Settings settings = content::Settings::load(&world.prefs());
    settings.touchControls = content::TouchControlsMode::Always;
    settings.hudScale = GetParam().hudScale;
    settings.save(world.prefs());
    ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
    ASSERT_TRUE(world.stepUntil(
        [&] {
            if (auto* ok = world.engine().find("btnOk")) ok->getComponent<engine::Button>()->click();
            return GameManager::ins && !GameManager::ins->timeStop;
        },
        30));
    world.step(2);
    auto* controls = world.engine().find("TouchControls");
    ASSERT_TRUE(controls && controls->activeInHierarchy());

    std::vector<engine::GameObject*> shownControls;
    for (engine::Transform* child : controls->transform().children())
        if (child->gameObject().activeSelf() && child->gameObject().name() != "LookArea")
            shownControls.push_back(&child->gameObject());
    // A thumb that lands on two controls at once presses the wrong one.
    for (std::size_t i = 0; i < shownControls.size(); ++i)
        for (std::size_t j = i + 1; j < shownControls.size(); ++j) {
            const auto a = shownControls[i]->getComponent<engine::RectTransform>()->screenRect();
            const auto b = shownControls[j]->getComponent<engine::RectTransform>()->screenRect();
            EXPECT_FALSE(overlap(a, b)) << shownControls[i]->name() << " overlaps " << shownControls[j]->name();
        }

    for (const char* readout : {"txtAmmo", "imgWeapon", "txtTotalCash", "btnRocket2"}) {
        auto* object = world.engine().find(readout);
        ASSERT_NE(object, nullptr) << readout;
        const engine::ScreenRect shown = object->getComponent<engine::RectTransform>()->screenRect();
        for (engine::Transform* child : controls->transform().children()) {
            engine::GameObject& control = child->gameObject();
            if (!control.activeSelf() || control.name() == "LookArea") continue;
            const engine::ScreenRect at = control.getComponent<engine::RectTransform>()->screenRect();
            EXPECT_FALSE(overlap(at, shown)) << control.name() << " covers " << readout;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, TouchHudLayout,
                         testing::Values(Shape{{1280, 720}, 1}, Shape{{1280, 720}, 1.5f}, Shape{{1024, 768}, 1},
                                         Shape{{1024, 768}, 1.5f}, Shape{{2560, 1080}, 0.75f}, Shape{{844, 390}, 1},
                                         Shape{{2532, 1170}, 1.25f}),
                         [](const auto& info) {
                             return std::to_string(int(info.param.screen.x)) + "x" +
                                 std::to_string(int(info.param.screen.y)) + "Hud" +
                                 std::to_string(int(info.param.hudScale * 100));
                         });

} // namespace
