// The levels file through the game's executable: `brasmoor levels check`,
// and a game that will not start on a broken file, leaving the saves alone.
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

// Runs the built binary with runProgram and judges it by its exit code, its captured output and
// the files it leaves. The two tests of bad input write the same broken levels text into temporary
// directories. One hands the file to the checking command, the other makes it the content of a
// game start, so both routes must report the same level and field. For the start, a snapshot of
// the data directory taken before the run is compared with one taken after it.
const std::string binary = BRASMOOR_BINARY;

void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before any program is started on it.
    std::ofstream(file, std::ios::binary) << text;
}

std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    // Directories are entries too, so even a new empty folder makes two snapshots differ.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[std::filesystem::relative(entry.path(), dir).string()] = text.str();
    }
    return files;
}

const std::string brokenLevels = R"({"levels": [{"description": "Broken", "weapon": "laser"}]})";

TEST(LevelsCheck, TheShippedFilePasses) {
    const auto result = runProgram({binary, "levels", "check"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("levels.json: "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" levels, fine"), std::string::npos) << result.out;
}

TEST(LevelsCheck, ABrokenFileIsNamedWithItsLevelAndField) {
    TempDir dir;
    const auto file = dir.path() / "mine.json";
    write(file, brokenLevels);
    const auto result = runProgram({binary, "levels", "check", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    // The whole of stderr is compared, so one extra line or a second complaint fails the test.
    // Levels are counted from 1 in the message, although this one is the array's first element.
    EXPECT_EQ(result.err, file.string() + ": level 1 (\"Broken\"): weapon: unknown weapon \"laser\" (minigun or rocket)\n");
    EXPECT_EQ(runProgram({binary, "levels"}).exitCode, 2) << "a bare `levels` says how to use it";
}

TEST(LevelsCheck, TheGameRefusesABrokenFileWithoutTouchingTheSaves) {
    TempDir content, data;
    write(content.path() / "levels.json", brokenLevels);
    write(content.path() / "texts" / "en.json", "{}");
    write(data.path() / "LevelData.dat", "the player's progress");
    write(data.path() / "player.dat", "the player's profile");
    const auto before = filesIn(data.path());
    const auto result = runProgram({binary, "--headless", "--data-dir", data.path().string()},
                                   {{"BRASMOOR_CONTENT_DIR", content.path().string()}});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find((content.path() / "levels.json").string() + ": level 1 (\"Broken\"): weapon:"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(filesIn(data.path()), before) << "no save written, moved or added";
}

} // namespace
