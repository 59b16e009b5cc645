// The radar shows tagged objects around the followed placement.
#include "platform/core/Engine.h"
#include "platform/ui/RadarMap.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A 200x200 map with its top-left corner at (1000, 20), 100 world units to its rim.
struct Radar {
    testing_support::TestWorld world;
    GameObject* player = nullptr;
    RadarMap* map = nullptr;

    Radar() {
        GameObject& hud = world.create("HUD");
        hud.addComponent<Canvas>();
        GameObject& m = world.create("Radar", &hud.transform());
        m.addComponent<RectTransform>().place({0, 0}, {1000, 20}, {200, 200}, {0, 0});
        map = &m.addComponent<RadarMap>();
        // The range equals the map's half width, so one world unit is one map unit and the
        // expected positions can be worked out by hand from the centre at (100, 100).
        map->range = 100;
        // A style's first entry is the tag it applies to. Objects whose tag has no style here get
        // no blip.
        map->blipStyles = {{"Enemy", Color::red(), nullptr, 8}, {"Pickup", Color::green(), nullptr, 6}};
        player = &world.create("Player");
        player->setTag("Enemy"); // even a tagged placement never shows itself
        map->setTarget(&player->transform());
    }
    GameObject& thing(const char* tag, Vec3 at) {
        GameObject& o = world.create(tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        return o;
    }
    // The result points into the map's own list, so look it up again after each step instead of
    // keeping it.
    const RadarBlip* blipOf(const GameObject& o) const {
        for (const auto& b : map->blips())
            if (b.object.get() == &o) return &b;
        return nullptr;
    }
};

// Positions count from the map's top-left corner, so something ahead of the target has a y below
// 100.
void expectAt(const RadarBlip* b, Vec2 at) {
    ASSERT_NE(b, nullptr);
    EXPECT_NEAR(b->position.x, at.x, 1e-3);
    EXPECT_NEAR(b->position.y, at.y, 1e-3);
}

TEST(RadarMap, BlipsSitAroundThePlacementAndTurnWithIt) {
    Radar r;
    auto& ahead = r.thing("Enemy", {0, 30, 50}); // height does not matter
    auto& right = r.thing("Pickup", {20, 0, 0});
    r.thing("Untagged", {10, 0, 10});
    r.world.step();
    ASSERT_EQ(r.map->blips().size(), 2u);
    expectAt(r.blipOf(ahead), {100, 50});
    expectAt(r.blipOf(right), {120, 100});
    EXPECT_FALSE(r.blipOf(ahead)->atEdge);

    // Facing +X, the x offset counts as ahead and the negative z offset as right. From (0, 0, 10)
    // the second object is 20 along x and -10 along z, hence (100 + 10, 100 - 20).
    r.player->transform().setEulerAngles({0, 90, 0}); // now facing +X
    r.player->transform().setPosition({0, 0, 10});
    r.world.step();
    expectAt(r.blipOf(ahead), {60, 100}); // 40 ahead on the old heading: to the left now
    expectAt(r.blipOf(right), {110, 80}); // 20 ahead, 10 to the right

    // Without rotation +Z is up again whatever the heading, so the 40 units along z give y = 100 -
    // 40.
    r.map->rotateWithTarget = false;
    r.world.step();
    expectAt(r.blipOf(ahead), {100, 60});
}

TEST(RadarMap, FarObjectsSitOnTheRimOrAreLeftOut) {
    Radar r;
    // The distance is 500, five times the range. Shortening the whole offset to 100 keeps its
    // direction and leaves 60 across and 80 up.
    auto& far = r.thing("Enemy", {300, 0, 400});
    r.world.step();
    expectAt(r.blipOf(far), {100 + 60, 100 - 80});
    EXPECT_TRUE(r.blipOf(far)->atEdge);

    // Each axis is now limited to 100 on its own, so the blip lands in the corner and no longer on
    // the true bearing.
    r.map->round = false; // a square map keeps each side
    r.world.step();
    expectAt(r.blipOf(far), {200, 0});

    r.map->showOutOfRange = false;
    r.world.step();
    EXPECT_TRUE(r.map->blips().empty());
}

TEST(RadarMap, FollowsWhateverItIsGivenAndShowsNothingWithoutIt) {
    Radar r;
    auto& enemy = r.thing("Enemy", {0, 0, 20});
    GameObject& truck = r.world.create("Truck");
    truck.transform().setPosition({0, 0, 40});
    r.map->setTarget(&truck.transform()); // the cut scene's vehicle
    r.world.step();
    expectAt(r.blipOf(enemy), {100, 120});

    r.world.engine().destroy(truck);
    r.world.step(2);
    // The map has to notice by itself that its target is gone, as nobody calls setTarget to clear
    // it.
    EXPECT_EQ(r.map->target(), nullptr);
    EXPECT_TRUE(r.map->blips().empty());

    // A live target comes back first, so the empty list below can only be due to the inactive
    // enemy.
    r.map->setTarget(&r.player->transform());
    enemy.setActive(false);
    r.world.step();
    EXPECT_TRUE(r.map->blips().empty()) << "hidden objects are not on the map";
}

TEST(RadarMap, EachBlipIsDrawnAsAnImageAtItsPlace) {
    Radar r;
    r.thing("Enemy", {0, 0, 50});
    auto& second = r.thing("Enemy", {-50, 0, 0});
    r.world.step();
    auto& ui = r.world.engine().system<UiSystem>();
    std::vector<const UiDrawItem*> blips;
    // The list needs a name because blips keeps pointers into it.
    const auto items = ui.drawList();
    for (const auto& item : items)
        if (item.graphic->gameObject().name() == "Blip") blips.push_back(&item);
    ASSERT_EQ(blips.size(), 2u);
    // The rectangle is centred on the blip: the map's corner plus (100, 50), less half of the
    // style's size of 8.
    EXPECT_EQ(blips[0]->rect, (ScreenRect{1000 + 100 - 4, 20 + 50 - 4, 8, 8}));
    EXPECT_EQ(blips[0]->color.r, 1);
    // This is the centre of the first blip, so a null result also means that the map beneath it
    // takes no hit.
    EXPECT_EQ(ui.hitTest({1100, 70}), nullptr) << "blips never take a touch";

    r.world.engine().destroy(second);
    r.world.step(2);
    std::size_t shown = 0;
    for (const auto& item : ui.drawList()) shown += item.graphic->gameObject().name() == "Blip";
    EXPECT_EQ(shown, 1u);
}

} // namespace
