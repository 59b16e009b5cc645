// Level icons: built from the progress file in either layout, showing locks,
// the current-level marker and stars, starting a level when tapped, and
// keeping to their arrays when the file or the scene data do not match.
#include "game/progress/Levels.h"

#include "ads/AdsSequence.h"
#include "platform/store/PrefsStore.h"
#include "tests/game/progress/ProgressScenes.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace progresstest;
using testing_support::TestWorld;

namespace {

// Runs the level selection scene against a progress file and checks what its icons then show and
// do. The fixture writes the file, registers the scenes from a SelectionSetup, loads the selection
// scene and steps one frame; tests then look icons up under the grid and compare them with
// expected looks. That order matters, since the file and the setup have to be in place before the
// scene is built. The parameterized fixture reuses this path for the layouts, while the other
// tests tap icons or feed in data that does not match.
struct Icons : ::testing::Test {
    TestWorld world;

    engine::Engine& engine() { return world.engine(); }
    void enterSelection(const SelectionSetup& setup, const LevelData& file) {
        // A failed ASSERT here leaves only this helper, not the calling test, which would carry on
        // without the selection scene.
        ASSERT_TRUE(SaveFile::write(levelFile(world), file));
        registerScenes(engine(), setup);
        engine().scenes().loadImmediately("LevelSelection");
        world.step();
    }
};

struct LayoutCase {
    const char* name;
    bool zigzag;
    bool icons;
    // With both layouts on, every level gets two icons, so a six-level grid holds 12 children.
    std::size_t iconsPerLevel;
    bool pictures;
};

void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.name; }

struct Layouts : Icons, ::testing::WithParamInterface<LayoutCase> {};

} // namespace

TEST_P(Layouts, ShowLocksMarkerAndStarsFromTheFile) {
    const LayoutCase& c = GetParam();
    SelectionSetup setup;
    setup.totalLevels = 6;
    setup.zigzag = c.zigzag;
    setup.icons = c.icons;
    setup.pictures = 6;
    engine().time().timeScale = 0.00099f; // left paused by the level before
    // Level 4 is the last unlocked one, so it is expected to carry the marker and show no stars,
    // although the file gives it 2.
    enterSelection(setup, progress({3, 1, 2, 2, 0, 0}, {true, true, true, true, false, false}));

    EXPECT_EQ(engine().time().timeScale, 1.0f);
    const auto& grid = engine().find("Grid")->transform();
    ASSERT_EQ(grid.childCount(), 6 * c.iconsPerLevel);
    const std::vector<IconLook> expected{opened(3), opened(1), opened(2), current(), locked, locked};
    for (std::size_t i = 0; i < grid.childCount(); ++i) {
        engine::GameObject& iconObject = grid.child(i).gameObject();
        // The second set repeats the numbers of the first, so index 7 is level 2 again.
        const int level = static_cast<int>(i % 6) + 1;
        SCOPED_TRACE("icon " + iconObject.name());
        EXPECT_EQ(iconObject.name(), std::to_string(level));
        // The scaled layout's icons come first when both are built.
        const float scale = c.zigzag && i < 6 ? 0.7f : 1.0f;
        EXPECT_EQ(iconObject.transform().localScale(), engine::Vec3(scale));
        Levels* icon = iconObject.getComponent<Levels>();
        EXPECT_EQ(lookOf(engine(), iconObject.name()), expected[static_cast<std::size_t>(level - 1)]);
        EXPECT_EQ(icon->LevelNo->text, std::to_string(level));
        EXPECT_EQ(icon->Unlock, level <= 4);
        const auto& sprite = icon->btn->gameObject().getComponent<engine::Image>()->sprite;
        // Only the picture layout's icons are checked for a picture, and they are the last six:
        // from index 0 when built alone, from index 6 when the scaled ones come first.
        if (c.pictures && i >= (c.iconsPerLevel - 1) * 6) {
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->name, "level" + std::to_string(level));
        }
        if (!c.pictures) {
            EXPECT_EQ(sprite, nullptr);
        }
    }
    EXPECT_TRUE(world.log().errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Icons, Layouts,
                         ::testing::Values(LayoutCase{"scaled", true, false, 1, false},
                                           LayoutCase{"pictures", false, true, 1, true},
                                           LayoutCase{"both", true, true, 2, true}),
                         testing_support::CaseName{});

TEST_F(Icons, NoLayoutBuildsNoIcons) {
    SelectionSetup setup;
    // The scaled layout is on by default in SelectionSetup and the picture layout is off, so this
    // one switch leaves neither.
    setup.zigzag = false;
    enterSelection(setup, progress({0}, {true}));
    EXPECT_EQ(engine().find("Grid")->transform().childCount(), 0u);
}

TEST_F(Icons, TappingAnUnlockedIconStartsItsLevel) {
    SelectionSetup setup;
    setup.totalLevels = 4;
    enterSelection(setup, progress({3, 0, 0, 0}, {true, true, false, false}));
    engine().createObject("Ads").addComponent<AdsSequence>();
    world.step();

    EXPECT_FALSE(iconOf(engine(), "3")->btn->click()) << "a locked icon does not start";
    // The scene change is looked for after a frame, as in the unlocked case below; checked at
    // once, a wrongly started level could go unnoticed.
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection");
    EXPECT_FALSE(world.prefs().has("Complete"));

    ASSERT_TRUE(iconOf(engine(), "2")->btn->click());
    // Both keys are written during the tap itself, before the next frame moves on to Loading.
    EXPECT_EQ(world.prefs().getInt("CurrentLevel"), 2);
    EXPECT_EQ(world.prefs().getInt("Complete"), 2);
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "Loading");
    EXPECT_TRUE(world.log().errors().empty());
}

TEST_F(Icons, MismatchedDataIsLoggedAndSkipped) {
    // Five icons over a file of three levels (grown to five), stars beyond the icon's three
    // marks, and only two level pictures.
    SelectionSetup setup;
    setup.totalLevels = 5;
    setup.zigzag = false;
    setup.icons = true;
    setup.pictures = 2;
    enterSelection(setup, progress({5, 2, 0}, {true, true, true}));

    // Icon 1 shows 3 stars, the 5 in the file being cut to its marks; level 3 is the last unlocked
    // one and takes the marker.
    EXPECT_EQ(looks(engine(), 5), (std::vector<IconLook>{opened(3), opened(2), current(), locked, locked}));
    EXPECT_TRUE(world.log().contains("icon '1' has 5 stars but only 3 star marks"));
    EXPECT_TRUE(world.log().contains("icon '3' has no picture"));
    EXPECT_FALSE(world.log().contains("has no entry in the progress")) << "levels 4 and 5 were added, locked";
    EXPECT_EQ(iconOf(engine(), "2")->btn->gameObject().getComponent<engine::Image>()->sprite->name, "level2");
    EXPECT_EQ(starsOf(SaveFile::readLevelData(levelFile(world)).value()).size(), 3u) << "the file is left as it was";

    auto iconTemplateCopy = LevelManger::ins->IconPrefab;
    // An icon past every level the progress knows stays locked.
    engine().instantiate(*iconTemplateCopy, engine::Vec3(0), engine::identityRotation(),
                         &engine().find("Grid")->transform(), "9");
    world.step();
    EXPECT_TRUE(world.log().contains("icon '9' has no entry in the progress"));
    EXPECT_EQ(lookOf(engine(), "9"), locked);

    // An icon whose name is no level number stays locked and starts nothing.
    engine::GameObject& stray = engine().instantiate(*iconTemplateCopy, engine::Vec3(0), engine::identityRotation(),
                                                     &engine().find("Grid")->transform(), "Bonus");
    world.step();
    EXPECT_TRUE(world.log().contains("icon 'Bonus' is not named after a level number"));
    EXPECT_EQ(lookOf(engine(), "Bonus"), locked);
    // Play is called directly because a locked icon's button refuses the click, which would hide
    // whether Play itself turns the name down.
    stray.getComponent<Levels>()->Play();
    world.step();
    EXPECT_EQ(engine().scenes().activeSceneName(), "LevelSelection");
    EXPECT_TRUE(world.log().errors().empty());
}
