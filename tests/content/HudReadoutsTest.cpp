// The level's readouts stand on opaque plates: nothing drawn in the world
// (a bomber passing high) shows through them, on any window shape.

#include "platform/backend/null/NullBackends.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "tests/content/LevelFixture.h"

namespace {

TEST(HudReadouts, EveryReadoutStandsOnAnOpaquePlate) {
    // The three sizes are about 16:9, 4:3 and 21:9. Each gets a world of its own, so a plate that
    // slips away from its readout on one shape is reported under that size.
    for (const engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{1024, 768}, engine::Vec2{2560, 1080}}) {
        SCOPED_TRACE(std::to_string(int(screen.x)) + "x" + std::to_string(int(screen.y)));
        testing_support::TestWorld world;
        engine::NullVideoBackend video(screen);
        world.engine().setVideo(&video);
        GameManager::countLevelFail = 0;
        content::registerContent(world.engine());
        ASSERT_TRUE(world.engine().scenes().loadImmediately("MainScene"));
        // Past the mission card, into play.
        ASSERT_TRUE(playPastTheMissionCard(world));
        world.step(2);

        const std::vector<engine::UiDrawItem> items = world.engine().system<engine::UiSystem>().drawList(screen);
        for (const char* readout :
             {"BaseLabel", "imgHealth", "txtTime", "TargetsLabel", "txtRequired", "CashLabel", "txtTotalCash"}) {
            const auto at = std::find_if(items.begin(), items.end(), [&](const engine::UiDrawItem& item) {
                return item.graphic->gameObject().name() == readout;
            });
            // A missing readout has to stop the test here, since the check below reads through
            // this iterator.
            ASSERT_NE(at, items.end()) << readout << " is drawn";
            // Items earlier in the list count as lying under the readout. One quad must hold both
            // the min and max corners, which means it covers the whole rectangle: two plates
            // covering half each do not pass, nor does a textured quad or one with alpha 0.9.
            const bool onPlate = std::any_of(items.begin(), at, [&](const engine::UiDrawItem& under) {
                return under.kind == engine::UiDrawKind::Quad && !under.texture && under.color.a >= 1 &&
                    under.rect.contains(at->rect.min()) && under.rect.contains(at->rect.max());
            });
            EXPECT_TRUE(onPlate) << readout << " has nothing opaque under it";
        }
    }
}

} // namespace
