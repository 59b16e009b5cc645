// The frame of a running level, once warmed up, allocates nothing: the game
// as shipped (content's "MainScene", headless) during the countdown, with the
// bombers flying their circuits, the radar tracking them, the HUD drawn and
// the clock ticking.

#include "content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RadarMap.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/frame/CountingAllocator.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

class SteadyFrame : public ::testing::Test {
protected:
    TestWorld world;

    void SetUp() override { content::registerContent(world.engine()); }

    bool click(const std::string& name) {
        auto* object = world.engine().find(name);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->click();
    }

    std::vector<engine::UiDrawItem> uiItems; // reused, as the renderer reuses its own
    float drawn = 0;

    // A frame, then what a window's renderer reads of it: the cameras in
    // order and the UI's draw list (the headless backend draws nothing).
    void frame() {
        world.step();
        auto& engine = world.engine();
        for (const engine::Camera* camera : engine.system<engine::RenderWorld>().camerasByDepth())
            drawn += camera->depth;
        engine.system<engine::UiSystem>().drawList(engine.screenSize(), uiItems);
    }

    // Plays "MainScene" past its instruction into the countdown.
    void startCountdown() {
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
        ASSERT_TRUE(world.stepUntil([&] { return click("btnOk"); }, 30));
    }
};

TEST_F(SteadyFrame, RunningLevelAllocatesNothingPerFrame) {
    startCountdown();
    if (HasFatalFailure()) return;
    // Warm-up: pools, caches and lists reach their working sizes.
    for (int i = 0; i < 180; ++i) frame();

    auto* radarObject = world.engine().find("Radar");
    ASSERT_TRUE(radarObject);
    auto* radar = radarObject->getComponent<engine::RadarMap>();
    ASSERT_TRUE(radar);
    ASSERT_FALSE(radar->blips().empty()) << "the bombers are out";
    auto* bomber = world.engine().find("Bomber");
    ASSERT_TRUE(bomber);
    auto* clockObject = world.engine().find("txtTime");
    ASSERT_TRUE(clockObject);
    auto* clock = clockObject->getComponent<engine::Text>();
    const engine::Vec3 bomberBefore = bomber->transform().position();
    const std::string clockBefore = clock->text;

    std::size_t allocations = 0;
    std::string where;
    {
        frame_test::AllocationWindow window;
        for (int i = 0; i < 120; ++i) frame();
        allocations = window.count();
        where = window.stacks();
    }
    EXPECT_EQ(allocations, 0u) << where;

    // The measured frames did the work of a running level.
    EXPECT_NE(bomber->transform().position(), bomberBefore) << "the bombers fly";
    EXPECT_NE(clock->text, clockBefore) << "the clock counts down";
    EXPECT_FALSE(uiItems.empty()) << "the HUD is drawn";
    EXPECT_FALSE(radar->blips().empty()) << "the radar still shows the bombers";
}

} // namespace
