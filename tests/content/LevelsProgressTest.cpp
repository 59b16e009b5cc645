// Progress saved when the game had fewer levels meets the levels file of
// today: the new levels are there, locked unless the last old one was won.
#include "content/Content.h"
#include "content/LevelTable.h"
#include "game/progress/LevelData.h"
#include "game/progress/Levels.h"
#include "game/progress/SaveFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using testing_support::TestWorld;

struct OldSave {
    const char* name;
    int lastStars;    // stars of the last level the old game had
    bool firstNewOpen; // whether the first level added since is open
};

TEST(LevelsProgress, AnOlderSaveGainsTheLevelsAddedSince) {
    const OldSave cases[] = {{"the last old level won", 2, true}, {"the last old level open, not won", 0, false}};
    for (const OldSave& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        content::registerContent(world.engine());
        const int oldCount = content::levelCount() - 2;
        auto stars = std::make_shared<LevelData::StarArray>(static_cast<std::size_t>(oldCount), 3);
        stars->back() = c.lastStars;
        auto open = std::make_shared<LevelData::FlagArray>(static_cast<std::size_t>(oldCount), true);
        ASSERT_TRUE(SaveFile::write(world.dataDir() / "LevelData.dat", LevelData(stars, 900, open, false)));

        ASSERT_TRUE(world.engine().scenes().loadImmediately("LevelSelection"));
        world.step(2);
        std::map<std::string, bool> unlocked;
        for (const Levels* icon : world.engine().findObjectsOfType<Levels>())
            unlocked[icon->gameObject().name()] = icon->Unlock;
        ASSERT_EQ(unlocked.size(), static_cast<std::size_t>(content::levelCount()));
        EXPECT_TRUE(unlocked[std::to_string(oldCount)]) << "the old progress stands";
        EXPECT_EQ(unlocked[std::to_string(oldCount + 1)], c.firstNewOpen);
        EXPECT_FALSE(unlocked[std::to_string(oldCount + 2)]);
        EXPECT_FALSE(world.log().contains("Levels: icon")) << "every icon has its record";
    }
}

} // namespace
