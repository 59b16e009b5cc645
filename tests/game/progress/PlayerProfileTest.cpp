// The player profile: its labels, its changes, and "/player.dat" saved and
// loaded through SaveSystem.
#include "game/progress/Player.h"
#include "game/progress/SaveSystem.h"

#include "game/progress/SaveFile.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"
#include "tests/game/progress/SaveTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <optional>

using testing_support::TestWorld;

namespace {

// Exercises a Player with real save files in the test world's data directory, comparing fields,
// label texts, file bytes and log lines. SetUp builds the player and its labels under an inactive
// holder and activates it once the labels are wired. Tests change the fields or the file, call
// save or load, and then compare; labels are read after a frame, because they follow the fields
// only when one runs. The tests with unreadable files check that loading leaves the fields alone
// and saving sets the old bytes aside.
struct Profile : ::testing::Test {
    TestWorld world;
    Player* player = nullptr;

    void SetUp() override {
        engine::GameObject& holder = world.create("Profile");
        holder.setActive(false);
        player = &holder.addComponent<Player>();
        const auto label = [&](const char* name) {
            return engine::Ref<engine::Text>(world.create(name, &holder.transform()).addComponent<engine::Text>());
        };
        player->txtLevel = label("Level");
        player->txtHealth = label("Health");
        player->txtStamina = label("Stamina");
        player->txtXp = label("Xp");
        holder.setActive(true);
    }
    std::filesystem::path file() { return world.dataDir() / "player.dat"; }
    std::vector<std::string> labels() {
        // Texts come in the order level, health, xp, stamina, which is also the argument order of
        // setValues; expected lists have to follow it.
        return {player->txtLevel->text, player->txtHealth->text, player->txtXp->text, player->txtStamina->text};
    }
    void setValues(int level, int health, int xp, float stamina) {
        player->level = level, player->health = health, player->xp = xp, player->stamina = stamina;
    }
};

} // namespace

TEST_F(Profile, SavedDefaultsComeBackOnLoad) {
    player->SavePlayer();
    EXPECT_EQ(SaveSystem::path, world.dataDir().string() + "/player.dat");
    EXPECT_EQ(std::filesystem::file_size(file()), 96 + SaveFileFormat::defaultLibraryName.size());
    // The fields still hold the defaults 3, 40, 10 and 50, so encoding those values must give the
    // file byte for byte.
    EXPECT_EQ(savetest::readBytes(file()), SaveFileFormat::encode(PlayerData(3, 40, 10, 50)));

    // Every field is moved off its default, so a value that loading failed to restore would show.
    setValues(9, -5, 0, 12.5f);
    player->LoadPalyer();
    EXPECT_EQ(player->level, 3);
    EXPECT_EQ(player->health, 40);
    EXPECT_EQ(player->xp, 10);
    EXPECT_EQ(player->stamina, 50.0f);

    // Saving again replaces the file and leaves no temporary beside it.
    setValues(4, 41, 11, 12.5f);
    player->SavePlayer();
    setValues(0, 0, 0, 0);
    player->LoadPalyer();
    world.step();
    EXPECT_EQ(labels(), (std::vector<std::string>{"4", "41", "11", "12.5"}));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world.dataDir()))
        entries += entry.path().filename().string().find("player") != std::string::npos;
    EXPECT_EQ(entries, 1u);
    EXPECT_TRUE(world.log().errors().empty());
}

TEST_F(Profile, MissingFileIsOneErrorLineAndChangesNothing) {
    setValues(7, 8, 9, 1.5f);
    player->LoadPalyer();
    // Comparing the whole list also proves that no second error was logged.
    EXPECT_EQ(world.log().errors(), std::vector<std::string>{"Save file not found in " + file().string()});
    EXPECT_EQ(player->level, 7);
    EXPECT_EQ(player->health, 8);
    EXPECT_EQ(player->xp, 9);
    EXPECT_EQ(player->stamina, 1.5f);
}

TEST_F(Profile, FileOfAnotherKindIsNoDataWithoutAMessage) {
    // The first is a valid save, but of level progress rather than a profile; the last lacks its
    // final byte.
    const std::vector<std::pair<const char*, savetest::Bytes>> files = {
        {"level progress", SaveFileFormat::encode(LevelData(nullptr, 0, nullptr, true))},
        {"empty", {}},
        {"cut short",
         [] {
             auto bytes = SaveFileFormat::encode(PlayerData(1, 2, 3, 4));
             bytes.pop_back();
             return bytes;
         }()},
    };
    for (const auto& [label, bytes] : files) {
        SCOPED_TRACE(label);
        savetest::writeBytes(file(), bytes);
        // Reset each round, so a change made by one file cannot carry over to the next.
        setValues(7, 8, 9, 1.5f);
        player->LoadPalyer();
        EXPECT_EQ(player->level, 7);
        EXPECT_EQ(player->stamina, 1.5f);
    }
    EXPECT_TRUE(world.log().errors().empty());
}

// A save over a file that holds no readable profile keeps that file beside
// the new one first, with one log line naming the copy; a missing or empty
// file has nothing to keep.
TEST_F(Profile, SavingOverAnUnreadableFileKeepsIt) {
    // nullopt means no file is written at all, while empty Bytes makes a file of zero length.
    const std::vector<std::pair<const char*, std::optional<savetest::Bytes>>> files = {
        {"missing", std::nullopt},
        {"empty", savetest::Bytes{}},
        {"level progress", SaveFileFormat::encode(LevelData(nullptr, 0, nullptr, true))},
        {"cut short",
         [] {
             auto bytes = SaveFileFormat::encode(PlayerData(1, 2, 3, 4));
             bytes.pop_back();
             return bytes;
         }()},
        {"not a save", savetest::Bytes{'h', 'e', 'l', 'l', 'o'}},
    };
    const auto damagedCopies = [&] {
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(world.dataDir()))
            if (entry.path().filename().string().starts_with("player.dat.damaged-")) copies.push_back(entry.path());
        // Directory order is unspecified, so the paths are sorted to make the before and after
        // lists comparable.
        std::sort(copies.begin(), copies.end());
        return copies;
    };
    for (const auto& [label, bytes] : files) {
        SCOPED_TRACE(label);
        // Clears away the profile saved by the previous round; on the first round there is nothing
        // to remove, and remove then just returns false.
        std::filesystem::remove(file());
        if (bytes) savetest::writeBytes(file(), *bytes);
        // Copies pile up over the rounds, so each round is judged by what it adds.
        const auto before = damagedCopies();
        world.log().clear();

        player->SavePlayer();
        EXPECT_EQ(savetest::readBytes(file()), SaveFileFormat::encode(PlayerData(3, 40, 10, 50)));
        const auto after = damagedCopies();
        if (!bytes || bytes->empty()) {
            EXPECT_EQ(after, before);
            EXPECT_EQ(world.log().lines().size(), 0u);
            continue;
        }
        ASSERT_EQ(after.size(), before.size() + 1) << "the unreadable file was overwritten";
        // The last sorted path is taken as the newest copy, so the name suffixes have to sort in
        // creation order.
        EXPECT_EQ(savetest::readBytes(after.back()), *bytes);
        EXPECT_EQ(world.log().count(after.back().filename().string()), 1u);
        EXPECT_EQ(world.log().lines().size(), 1u);
    }
    // A readable profile is simply replaced.
    world.log().clear();
    player->SavePlayer();
    EXPECT_EQ(world.log().lines().size(), 0u);
}

TEST_F(Profile, ChangesAddWithoutLimitsAndShowOnTheLabels) {
    world.step();
    EXPECT_EQ(labels(), (std::vector<std::string>{"3", "40", "10", "50"}));

    player->ChangeLevel(-5);
    player->ChangeHealth(15);
    player->ChangeXp(INT_MAX); // wraps like a 32-bit counter rather than overflowing
    player->Changestamina(-60);
    world.step();
    EXPECT_EQ(player->level, -2);
    EXPECT_EQ(player->health, 55);
    // For 10 + INT_MAX, the first 1 wraps to INT_MIN and the other 9 are added to that.
    EXPECT_EQ(player->xp, INT_MIN + 9);
    EXPECT_EQ(player->stamina, -10.0f);
    EXPECT_EQ(labels(), (std::vector<std::string>{"-2", "55", std::to_string(INT_MIN + 9), "-10"}));
}
