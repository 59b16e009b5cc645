// The levels file through the game's executable: `brasmoor levels check`,
// and a game that will not start on a broken file, leaving the saves alone.
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include "content/LevelsFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

// Runs the game's executable as a child process against files made in temporary directories, then
// judges it by exit code, output and what is left on disk. The helpers lay files down and take
// snapshots of a directory. The broken levels text serves both the `levels check` command and a
// real start of the game. A table of unreadable paths drives two parameterised suites: the command
// gets all four, the game start only the two that can stand at levels.json in a content directory.
const std::string binary = BRASMOOR_BINARY;

// The parent directories come first because an ofstream creates none. The stream is a temporary,
// closed at the end of its statement, so the text is on disk before a program is run on it.
void write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Maps each path relative to `dir` to its bytes, so two snapshots are equal only if nothing was
// added, removed, renamed or rewritten. A subdirectory gets an entry with empty text, so even a
// new empty folder shows.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[std::filesystem::relative(entry.path(), dir).string()] = text.str();
    }
    return files;
}

// Well-formed JSON with a bad value, so the complaint must come from checking the fields. The
// first level in the array is reported as level 1.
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
    // The whole error output is compared, so a second message would fail the test too.
    EXPECT_EQ(result.err,
              file.string() + ": level 1 (\"Broken\"): weapon: unknown weapon \"laser\" (minigun or rocket)\n");
    EXPECT_EQ(runProgram({binary, "levels"}).exitCode, 2) << "a bare `levels` says how to use it";
}

TEST(LevelsCheck, TheGameRefusesABrokenFileWithoutTouchingTheSaves) {
    TempDir content, data;
    write(content.path() / "levels.json", brokenLevels);
    write(content.path() / "texts" / "en.json", "{}");
    write(data.path() / "LevelData.dat", "the player's progress");
    write(data.path() / "player.dat", "the player's profile");
    // Taken after both saves are written and before the game runs.
    const auto before = filesIn(data.path());
    const auto result = runProgram({binary, "--headless", "--data-dir", data.path().string()},
                                   {{"BRASMOOR_CONTENT_DIR", content.path().string()}});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.err.find((content.path() / "levels.json").string() + ": level 1 (\"Broken\"): weapon:"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(filesIn(data.path()), before) << "no save written, moved or added";
}

// What a wrong path can point at: each is refused at once with its reason,
// never read to the end (a device), waited on (a FIFO) or taken whole.
struct UnreadableCase {
    const char* label;
    // Called inside the test with its temporary directory, so nothing is created while the table
    // is built; returns the path to check.
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type.
void PrintTo(const UnreadableCase& c, std::ostream* out) { *out << c.label; }

const UnreadableCase unreadableCases[] = {
    {"EndlessDevice", [](const std::filesystem::path&) { return std::filesystem::path("/dev/zero"); },
     "not a regular file"},
    {"Fifo",
     [](const std::filesystem::path& dir) {
         // Nobody writes to this FIFO, so a plain blocking open for reading would hang.
         const auto fifo = dir / "levels.json";
         ::mkfifo(fifo.c_str(), 0600);
         return fifo;
     },
     "not a regular file"},
    {"Directory", [](const std::filesystem::path& dir) { return dir; }, "not a regular file"},
    {"OverTheCap",
     [](const std::filesystem::path& dir) {
         const auto big = dir / "levels.json";
         // One byte past the cap, the smallest size that must be refused.
         std::ofstream(big, std::ios::binary) << std::string(content::maxContentFileBytes + 1, ' ');
         return big;
     },
     "bigger than"},
};

struct LevelsFileKinds : ::testing::TestWithParam<UnreadableCase> {};

TEST_P(LevelsFileKinds, TheCheckRefusesItWithTheReason) {
    TempDir dir;
    const auto file = GetParam().make(dir.path());
    const auto result = runProgram({binary, "levels", "check", file.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(file.string() + ": cannot be read: " + GetParam().why), std::string::npos) << result.err;
}

INSTANTIATE_TEST_SUITE_P(LevelsCheck, LevelsFileKinds, ::testing::ValuesIn(unreadableCases),
                         [](const auto& info) { return std::string(info.param.label); });

// The cases that make their file in the content directory, at the game's start.
struct ContentFileKinds : LevelsFileKinds {};

TEST_P(ContentFileKinds, TheGameRefusesItAtStart) {
    TempDir content, data;
    write(content.path() / "texts" / "en.json", "{}");
    // This call also creates the file. The path must be the one the game loads, so a case such as
    // /dev/zero stops here.
    ASSERT_EQ(GetParam().make(content.path()), content.path() / "levels.json");
    const auto result = runProgram({binary, "--headless", "--frames", "1", "--data-dir", data.path().string()},
                                   {{"BRASMOOR_CONTENT_DIR", content.path().string()}});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(GetParam().why), std::string::npos) << result.err;
}

// Picked by position: 1 is Fifo, 3 is OverTheCap. Reordering the table changes what runs here.
INSTANTIATE_TEST_SUITE_P(LevelsCheck, ContentFileKinds, ::testing::Values(unreadableCases[1], unreadableCases[3]),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(LevelsCheck, ATextsFifoInTheContentDirectoryIsPassedOverNotWaitedOn) {
    TempDir content, data;
    // Real levels, so the texts FIFO is the only oddity. Unlike a bad levels file, it is reported
    // and the game still exits with 0.
    std::filesystem::copy_file(std::filesystem::path(BRASMOOR_SOURCE_DIR) / "data" / "levels.json",
                               content.path() / "levels.json");
    std::filesystem::create_directories(content.path() / "texts");
    ::mkfifo((content.path() / "texts" / "en.json").c_str(), 0600);
    const auto result = runProgram({binary, "--headless", "--frames", "1", "--data-dir", data.path().string()},
                                   {{"BRASMOOR_CONTENT_DIR", content.path().string()}});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("en.json: not a regular file"), std::string::npos) << result.err;
}

} // namespace
