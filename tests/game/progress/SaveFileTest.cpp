/*
 * Sends level and player records through real files in a temporary directory and checks what comes
 * back. The bytes on disk are compared with SaveFileFormat::encode, so the encoder serves as the
 * reference, while the file sizes are pinned separately as plain numbers. Anything that is not one
 * complete save of the wanted kind has to read as an empty optional. Two further tests cover
 * replacing an existing file and a write that cannot finish.
 */
#include "game/progress/SaveFile.h"

#include "tests/game/progress/SaveTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

using savetest::Bytes;
using savetest::readBytes;
using savetest::writeBytes;
using testing_support::TempDir;

namespace {

// Zero stars everywhere and only the first flag set. With zero levels both arrays are empty but
// not null, and the guard keeps the write to element 0 inside the array.
LevelData firstStart(std::size_t levels) {
    auto stars = std::make_shared<LevelData::StarArray>(levels, 0);
    auto flags = std::make_shared<LevelData::FlagArray>(levels, false);
    if (levels > 0) (*flags)[0] = true;
    return LevelData(stars, 0, flags, false);
}

} // namespace

TEST(SaveFile, WritesTheEncodedBytesAndReadsThemBack) {
    TempDir dir;
    const auto levelFile = dir / "LevelData.dat";
    const auto playerFile = dir / "player.dat";

    ASSERT_TRUE(SaveFile::write(levelFile, firstStart(20)));
    ASSERT_TRUE(SaveFile::write(playerFile, PlayerData(3, 40, 10, 50.0f)));
    EXPECT_EQ(readBytes(levelFile), SaveFileFormat::encode(firstStart(20)));
    // Each level costs five bytes, so 20 levels add 100 to the 136 fixed bytes and the library
    // name.
    EXPECT_EQ(std::filesystem::file_size(levelFile), 136 + SaveFileFormat::defaultLibraryName.size() + 5 * 20);
    EXPECT_EQ(std::filesystem::file_size(playerFile), 96 + SaveFileFormat::defaultLibraryName.size());

    const auto level = SaveFile::readLevelData(levelFile);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(*level->getStars(), LevelData::StarArray(20, 0));
    EXPECT_EQ(level->getLevels()->size(), 20u);
    EXPECT_TRUE((*level->getLevels())[0]);
    EXPECT_FALSE((*level->getLevels())[1]);
    EXPECT_FALSE(level->getIsGameStartedFirstTime());

    const auto player = SaveFile::readPlayerData(playerFile);
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->level, 3);
    EXPECT_EQ(player->health, 40);
    EXPECT_EQ(player->xp, 10);
    EXPECT_EQ(player->stamina, 50.0f);

    // Each file is only its own kind.
    EXPECT_FALSE(SaveFile::readPlayerData(levelFile).has_value());
    EXPECT_FALSE(SaveFile::readLevelData(playerFile).has_value());
}

TEST(SaveFile, WriteReplacesAnOlderSaveWithTheLibraryGiven) {
    TempDir dir;
    const auto file = dir / "LevelData.dat";
    ASSERT_TRUE(SaveFile::write(file, firstStart(30)));
    // The second save is much shorter, 2 levels after 30, so any bytes left over from the first
    // would trail behind the new record.
    ASSERT_TRUE(SaveFile::write(file, firstStart(2), "Other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    const auto decoded = SaveFile::read(file);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->libraryName, "Other, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // std::get throws if the record holds the other kind, which also fails the test.
    EXPECT_EQ(std::get<LevelData>(decoded->record).getStars()->size(), 2u);
}

TEST(SaveFile, UnreadableFilesAreNoData) {
    TempDir dir;
    const Bytes valid = SaveFileFormat::encode(firstStart(3));
    struct Case {
        const char* name;
        Bytes content;
    };
    // The truncated case lacks just its last byte and the oversized one is a single byte over the
    // limit, so both sit right at the edge they probe.
    const Case cases[] = {
        {"empty", {}},
        {"truncated", Bytes(valid.begin(), valid.end() - 1)},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"oversized", Bytes(SaveFileFormat::maxFileSize + 1, 0x00)},
    };
    for (const Case& c : cases) {
        const auto file = dir / c.name;
        writeBytes(file, c.content);
        std::string whyNot;
        EXPECT_FALSE(SaveFile::read(file, &whyNot).has_value()) << c.name;
        EXPECT_FALSE(whyNot.empty()) << c.name;
        EXPECT_FALSE(SaveFile::readLevelData(file).has_value()) << c.name;
        EXPECT_FALSE(SaveFile::readPlayerData(file).has_value()) << c.name;
    }

    EXPECT_FALSE(SaveFile::readLevelData((dir / "missing.dat")).has_value());
    // The path exists here but is no regular file, unlike the missing one above.
    std::filesystem::create_directory((dir / "folder.dat"));
    EXPECT_FALSE(SaveFile::readPlayerData((dir / "folder.dat")).has_value());
}

TEST(SaveFile, FailedWriteReportsFalseAndKeepsNothingHalfWritten) {
    TempDir dir;
    // A directory where the file should be: the rename cannot replace it.
    std::filesystem::create_directory((dir / "LevelData.dat"));
    EXPECT_FALSE(SaveFile::write((dir / "LevelData.dat"), firstStart(3)));
    EXPECT_TRUE(std::filesystem::is_directory((dir / "LevelData.dat")));
    // Only the directory is left: no temporary file beside it.
    std::size_t entries = 0;
    // The iterator neither descends nor lists the dot entries, so a count of 1 is LevelData.dat
    // itself.
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator((dir / ""))) ++entries;
    EXPECT_EQ(entries, 1u);
}
