// The render lists stay exact while renderers come and go in any order: each
// enabled renderer listed once, the disabled and destroyed ones not at all.

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace engine;
using testing_support::TestWorld;

TEST(RenderLists, MeshRenderersListedExactlyWhileEnabled) {
    TestWorld world;
    std::vector<MeshRenderer*> all;
    // The pointers keep the order of creation, so all[1] to all[4] are the middle of the list and
    // the cases below can take renderers from either end or from between.
    for (int i = 0; i < 6; ++i) all.push_back(&world.create("Part" + std::to_string(i)).addComponent<MeshRenderer>());
    // A reference to the live list, not a copy, so each check below sees the list as it is at that
    // moment.
    const auto& listed = world.engine().system<RenderWorld>().meshRenderers();
    // Both lists are sorted by address before comparing, so the order of the render list does not
    // matter here, while a renderer listed twice or left out still fails the comparison.
    auto expectListed = [&](std::vector<MeshRenderer*> expected) {
        std::vector<MeshRenderer*> got = listed;
        std::sort(got.begin(), got.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(got, expected);
    };
    all[1]->setEnabled(false); // from the middle
    all[5]->setEnabled(false); // the last
    all[0]->setEnabled(false); // the first
    expectListed({all[2], all[3], all[4]});
    all[1]->setEnabled(false); // twice: nothing more leaves
    all[5]->setEnabled(true);
    all[1]->setEnabled(true);
    expectListed({all[1], all[2], all[3], all[4], all[5]});
    // Destroyed while still enabled; the list is read only after the next step, by which time the
    // renderer must have left it.
    world.engine().destroy(all[3]->gameObject());
    world.step();
    expectListed({all[1], all[2], all[4], all[5]});
}

TEST(RenderLists, CamerasFollowADepthChangedAfterEnabling) {
    TestWorld world;
    auto& world3d = world.create("World").addComponent<Camera>();
    auto& weapon = world.create("Weapon").addComponent<Camera>();
    auto& overlay = world.create("Overlay").addComponent<Camera>();
    // Set after the camera was added, so a list sorted only on arrival would miss it. World and
    // Overlay keep the equal default depth and come first.
    weapon.depth = 1;
    const auto& render = world.engine().system<RenderWorld>();
    EXPECT_EQ(render.camerasByDepth(), (std::vector<Camera*>{&world3d, &overlay, &weapon}))
        << "ties in order of enabling";
    overlay.depth = 2;
    EXPECT_EQ(render.camerasByDepth(), (std::vector<Camera*>{&world3d, &weapon, &overlay}));
    world3d.setEnabled(false);
    EXPECT_EQ(render.camerasByDepth(), (std::vector<Camera*>{&weapon, &overlay}));
}

} // namespace
