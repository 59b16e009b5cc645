/*
 * Runs the save tool inside the test process, with string streams in place of the console, and
 * checks exit status, output and the files it leaves. The tests hold it to one contract: 0 with
 * silent error output on success, 1 for a bad file or bad JSON, 2 for wrong usage, and on failure
 * exactly one error line and nothing on standard output. Files are prepared or verified with
 * SaveFile and SaveFileFormat, so the tool's show and write commands are measured against the
 * game's own reader and encoder.
 */
#include "game/progress/SaveFileTool.h"

#include "game/progress/SaveFile.h"
#include "tests/game/progress/SaveTestSupport.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using savetest::Bytes;
using savetest::readBytes;
using savetest::writeBytes;
using testing_support::TempDir;

namespace {

// What one call left behind. The status starts at -1, which none of the tests expects, so a result
// that was never filled in cannot pass for a success.
struct ToolRun {
    int status = -1;
    std::string out;
    std::string err;
};

// The input stream holds stdinText, so a command that reads standard input gets to its end instead
// of waiting for a terminal.
ToolRun run(std::vector<std::string> args, const std::string& stdinText = "") {
    std::istringstream in(stdinText);
    std::ostringstream out;
    std::ostringstream err;
    ToolRun result;
    result.status = runSaveTool(args, in, out, err);
    result.out = out.str();
    result.err = err.str();
    return result;
}

// Exactly one line, naming the tool.
void expectOneErrorLine(const ToolRun& result, const std::string& label) {
    EXPECT_TRUE(result.err.starts_with("save: ")) << label << ": " << result.err;
    // With an empty string the next check would pass by accident: find returns npos, and size() -
    // 1 wraps around to the same value. An ASSERT in a helper leaves only the helper, so the
    // calling test goes on to its next case.
    ASSERT_FALSE(result.err.empty()) << label;
    // The first line break must also be the last character, which rules out both a second line and
    // a missing line end.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << label << ": " << result.err;
    EXPECT_TRUE(result.out.empty()) << label;
}

// Returns parsed JSON so that comparisons ignore key order and spacing. Output that is not JSON
// makes parse throw, which fails the calling test.
nlohmann::json showJson(const std::filesystem::path& file) {
    const ToolRun shown = run({"save", "show", file.string()});
    EXPECT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(shown.err.empty());
    return nlohmann::json::parse(shown.out);
}

// Three levels with mixed stars and flags, so swapped or shifted elements would show up in a
// comparison.
LevelData sampleLevelData() {
    return LevelData(std::make_shared<LevelData::StarArray>(LevelData::StarArray{3, 1, 0}), 0,
                     std::make_shared<LevelData::FlagArray>(LevelData::FlagArray{true, true, false}), false);
}

} // namespace

TEST(SaveFileTool, ShowPrintsEitherKindAsJson) {
    TempDir dir;
    ASSERT_TRUE(SaveFile::write((dir / "LevelData.dat"), sampleLevelData(), "Lib"));
    // 0.1f has no exact binary value and widens to about 0.10000000149 as a double. The JSON
    // expected below says 0.1, so the tool has to print the short form of the float rather than
    // the widened number.
    ASSERT_TRUE(SaveFile::write((dir / "player.dat"), PlayerData(3, 40, 10, 0.1f)));
    // Null arrays are legal in a save and differ from empty ones.
    ASSERT_TRUE(SaveFile::write((dir / "absent.dat"), LevelData(nullptr, 5, nullptr, true)));

    EXPECT_EQ(showJson((dir / "LevelData.dat")), nlohmann::json::parse(R"({
        "type": "LevelData", "Stars": [3, 1, 0], "highScore": 0, "Levels": [true, true, false],
        "IsGameStartedFirstTime": false, "library": "Lib"})"));
    EXPECT_EQ(showJson((dir / "player.dat")),
              nlohmann::json::parse(R"({"type": "PlayerData", "level": 3, "health": 40, "xp": 10, "stamina": 0.1,
                  "library": ")" + std::string(SaveFileFormat::defaultLibraryName) +
                                    R"("})"));
    const auto absent = showJson((dir / "absent.dat"));
    // The key must be present with a null value; at() throws if it was left out.
    EXPECT_TRUE(absent.at("Stars").is_null());
    EXPECT_TRUE(absent.at("Levels").is_null());
    EXPECT_EQ(absent.at("highScore"), 5);
    EXPECT_EQ(absent.at("IsGameStartedFirstTime"), true);
}

TEST(SaveFileTool, ShowRejectsAnythingButAValidSave) {
    TempDir dir;
    const Bytes valid = SaveFileFormat::encode(sampleLevelData());
    // Changing one letter keeps the length and the rest of the layout valid, so only a check of
    // the class name can turn this file down.
    Bytes otherClass = valid;
    otherClass[23 + SaveFileFormat::defaultLibraryName.size() + 6] = 'X'; // first letter of the class name
    // A whole valid save followed by one extra byte: the reader may not stop at the end of the
    // record and ignore the rest.
    Bytes withTail = valid;
    withTail.push_back(0x00);
    writeBytes((dir / "empty.dat"), {});
    writeBytes((dir / "truncated.dat"), Bytes(valid.begin(), valid.begin() + 50));
    writeBytes((dir / "other.dat"), otherClass);
    writeBytes((dir / "tail.dat"), withTail);
    writeBytes((dir / "text.dat"), {'{', '}', '\n', 'x', '\n'});
    std::filesystem::create_directory((dir / "folder.dat"));

    // The last name is never created, so it stands for a file that does not exist.
    for (const char* name :
         {"empty.dat", "truncated.dat", "other.dat", "tail.dat", "text.dat", "folder.dat", "missing.dat"}) {
        const ToolRun result = run({"save", "show", (dir / name).string()});
        EXPECT_EQ(result.status, 1) << name;
        expectOneErrorLine(result, name);
        // The message has to carry the path as it was given, so the user can tell which file was
        // refused.
        EXPECT_NE(result.err.find((dir / name).string()), std::string::npos) << result.err;
    }
}

TEST(SaveFileTool, WrittenSavesShowTheSameAndHaveTheExactLayout) {
    TempDir dir;
    // The JSON handed to write, and the record and library name whose encoding the file must equal
    // byte for byte.
    struct Case {
        const char* json;
        SaveFileFormat::Record expected;
        std::string library;
    };
    const std::string defaultLibrary(SaveFileFormat::defaultLibraryName);
    // Covers a missing library key, which falls back to the default name, a null array next to an
    // empty one, which must stay distinct, and both ends of the 32-bit integer range. The stamina
    // values 50 and -10.5 are exact as floats, so the comparison involves no rounding.
    const Case cases[] = {
        {R"({"type":"LevelData","Stars":[3,1,0],"highScore":0,"Levels":[true,true,false],
             "IsGameStartedFirstTime":false})",
         sampleLevelData(), defaultLibrary},
        {R"({"type":"LevelData","Stars":null,"highScore":-7,"Levels":[],"IsGameStartedFirstTime":true,
             "library":"Lib"})",
         LevelData(nullptr, -7, std::make_shared<LevelData::FlagArray>(), true), "Lib"},
        {R"({"type":"PlayerData","level":3,"health":40,"xp":10,"stamina":50})", PlayerData(3, 40, 10, 50.0f),
         defaultLibrary},
        {R"({"type":"PlayerData","level":-2147483648,"health":2147483647,"xp":0,"stamina":-10.5})",
         PlayerData(INT32_MIN, INT32_MAX, 0, -10.5f), defaultLibrary},
    };
    for (const Case& c : cases) {
        // All cases write to the same name, so from the second one on each write also replaces an
        // existing save.
        const auto file = dir / "save.dat";
        const ToolRun written = run({"save", "write", file.string(), c.json});
        ASSERT_EQ(written.status, 0) << written.err;
        EXPECT_TRUE(written.out.empty());
        EXPECT_TRUE(written.err.empty());
        EXPECT_EQ(readBytes(file), SaveFileFormat::encode(c.expected, c.library)) << c.json;

        // show's output feeds write again and gives the same file.
        const std::string shown = run({"save", "show", file.string()}).out;
        const auto again = dir / "again.dat";
        // The shown JSON includes the library, so a name other than the default, such as Lib,
        // survives the second write too.
        ASSERT_EQ(run({"save", "write", again.string(), shown}).status, 0);
        EXPECT_EQ(readBytes(again), readBytes(file));
    }
}

TEST(SaveFileTool, WriteReadsTheJsonFromStandardInputForDash) {
    TempDir dir;
    const auto file = dir / "player.dat";
    // The dash stands where the JSON argument would be, and the text comes from the input stream
    // instead. Stamina is written as the integer 4, which is accepted for a float field.
    const ToolRun written =
        run({"save", "write", file.string(), "-"}, R"({"type":"PlayerData","level":1,"health":2,"xp":3,"stamina":4})");
    ASSERT_EQ(written.status, 0) << written.err;
    const auto player = SaveFile::readPlayerData(file);
    ASSERT_TRUE(player.has_value());
    EXPECT_EQ(player->xp, 3);
    EXPECT_EQ(player->stamina, 4.0f);
}

TEST(SaveFileTool, InvalidJsonLeavesTheOldFileIntact) {
    TempDir dir;
    const auto file = dir / "LevelData.dat";
    ASSERT_TRUE(SaveFile::write(file, sampleLevelData()));
    // Taken once before the loop. Every case targets this same file, so a single write that slips
    // through changes the bytes and is reported.
    const Bytes before = readBytes(file);

    // Broken syntax and a wrong top-level type come first, then a missing or unknown type, missing
    // and surplus keys, and values of the wrong type or range. Keys are case-sensitive: stars
    // beside Stars is surplus. 2147483648 and -2147483649 lie one step outside int32, and 1e39
    // fits a double but exceeds the largest float, about 3.4e38. The key with an escaped line
    // break would split the error message in two if it were echoed raw.
    const char* invalid[] = {
        "",
        "{",
        "[1, 2]",
        R"({"Stars":[1],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":"Level","Stars":[1],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":7})",
        R"({"type":"LevelData","Stars":[1],"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":"LevelData","Stars":[1],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false,"stars":[]})",
        R"({"type":"LevelData","Stars":[1],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false,"a\nb":1})",
        R"({"type":"LevelData","Stars":[1.5],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":"LevelData","Stars":[2147483648],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":"LevelData","Stars":[1],"highScore":-2147483649,"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":"LevelData","Stars":[1],"highScore":0,"Levels":[1],"IsGameStartedFirstTime":false})",
        R"({"type":"LevelData","Stars":{},"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false})",
        R"({"type":"LevelData","Stars":[1],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":"no"})",
        R"({"type":"LevelData","Stars":[1],"highScore":0,"Levels":[true],"IsGameStartedFirstTime":false,"library":3})",
        R"({"type":"PlayerData","level":1,"health":2,"xp":3})",
        R"({"type":"PlayerData","level":1,"health":2,"xp":3,"stamina":1e39})",
        R"({"type":"PlayerData","level":1,"health":2,"xp":3,"stamina":"4"})",
        R"({"type":"PlayerData","level":true,"health":2,"xp":3,"stamina":4})",
        R"({"type":"PlayerData","level":1,"health":2,"xp":3,"stamina":4,"Stars":[]})",
    };
    for (const char* json : invalid) {
        const ToolRun result = run({"save", "write", file.string(), json});
        EXPECT_EQ(result.status, 1) << json;
        expectOneErrorLine(result, json);
        EXPECT_EQ(readBytes(file), before) << json;
    }
}

TEST(SaveFileTool, UnwritableFileIsAnError) {
    TempDir dir;
    // The JSON below is valid, so the directory occupying the target path is the only reason left
    // to fail. That gives status 1, not the usage status 2.
    std::filesystem::create_directory((dir / "folder.dat"));
    const ToolRun result = run({"save", "write", (dir / "folder.dat").string(),
                                R"({"type":"PlayerData","level":1,"health":2,"xp":3,"stamina":4})"});
    EXPECT_EQ(result.status, 1);
    expectOneErrorLine(result, "unwritable");
}

TEST(SaveFileTool, WrongUsageIsExitStatusTwo) {
    // No arguments at all, a missing or surplus argument, and an unknown command count as usage
    // errors. The files named here need not exist, since the argument check has to come before any
    // file access.
    const std::vector<std::vector<std::string>> usages = {
        {"save"},
        {},
        {"save", "show"},
        {"save", "show", "a", "b"},
        {"save", "write", "a"},
        {"save", "list", "a"},
        {"save", "help", "x"},
    };
    for (const auto& args : usages) {
        const ToolRun result = run(args);
        EXPECT_EQ(result.status, 2) << args.size();
        expectOneErrorLine(result, "usage");
    }
}

TEST(SaveFileTool, HelpDescribesBothShapes) {
    const ToolRun result = run({"save", "help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.empty());
    // Matches the text literally, including the space after the colon, so reformatting the help
    // output breaks this check.
    EXPECT_NE(result.out.find("\"type\": \"LevelData\""), std::string::npos);
    EXPECT_NE(result.out.find("\"type\": \"PlayerData\""), std::string::npos);
    // The leading "save" may be left out by the caller.
    EXPECT_EQ(run({"help"}).out, result.out);
}
