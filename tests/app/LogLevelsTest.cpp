// What a run prints at each log level, and that text from a downloaded
// document cannot forge a log line or reach the terminal as an escape.

#include "tests/ads/AdsFixture.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

// Runs the game's executable headless at different verbosity settings and checks what lands on its
// error stream and its standard output. A LevelCase row holds the flags and the environment value
// for one run, and its two booleans say which of two marker lines must appear. The parameterized
// test turns a row into an argument list, runs it and compares. Two plain tests then cover a level
// word the program does not know and control characters that arrive through an ad document.
struct LevelCase {
    const char* name;
    std::vector<std::string> flags;
    const char* environment; // BRASMOOR_LOG, or null
    bool info;               // "Level : 0", the level controller's own line
    bool debug;              // "IDs records: 1", a line for debugging only
};

// GoogleTest finds this by argument-dependent lookup and shows the row's name in a failure, where
// it would otherwise dump the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* out) { *out << c.name; }

class LogLevels : public testing::TestWithParam<LevelCase> {};

TEST_P(LogLevels, AHeadlessLevelPrintsWhatItsLevelShows) {
    const LevelCase& c = GetParam();
    TempDir data;
    // From the menus into the first level: the ad document is read on the way.
    std::vector<std::string> argv{BRASMOOR_BINARY, "--headless", "--frames",
                                  "2400",          "--data-dir", data.path().string()};
    argv.insert(argv.end(), c.flags.begin(), c.flags.end());
    // A std::string cannot be built from a null pointer, so a row without a value passes an empty
    // one.
    std::vector<std::pair<std::string, std::string>> environment{{"BRASMOOR_LOG", c.environment ? c.environment : ""}};
    const auto run = runProgram(argv, environment);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Comparing two booleans tests both directions: the line must be present when the row says
    // true and absent when it says false.
    EXPECT_EQ(run.err.find("Level : 0") != std::string::npos, c.info) << run.err;
    EXPECT_EQ(run.err.find("IDs records: 1") != std::string::npos, c.debug) << run.err;
    if (!c.info) {
        EXPECT_EQ(run.err, "") << "a quiet run has nothing to say but its summaries";
    }
    // The summaries are the run's own and print at every level.
    std::istringstream out(run.out);
    int summaries = 0;
    for (std::string line; std::getline(out, line); ++summaries) EXPECT_TRUE(line.starts_with("brasmoor: ")) << line;
    EXPECT_GE(summaries, 2) << run.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LogLevels,
                         testing::Values(LevelCase{"Default", {}, nullptr, false, false},
                                         LevelCase{"Verbose", {"-v"}, nullptr, true, false},
                                         LevelCase{"VerboseLong", {"--verbose"}, nullptr, true, false},
                                         LevelCase{"VerboseTwice", {"-v", "-v"}, nullptr, true, true},
                                         LevelCase{"Quiet", {"-q"}, nullptr, false, false},
                                         LevelCase{"EnvironmentDebug", {}, "debug", true, true},
                                         LevelCase{"EnvironmentInfo", {}, "info", true, false},
                                         LevelCase{"QuietBeatsTheEnvironment", {"--quiet"}, "debug", false, false}),
                         [](const testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

TEST(LogLevels, AnUnknownLevelInTheEnvironmentIsNamedOnce) {
    TempDir data;
    const auto run = runProgram({BRASMOOR_BINARY, "--headless", "--frames", "2", "--data-dir", data.path().string()},
                                {{"BRASMOOR_LOG", "loud"}});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole stream is compared, so a second copy of the warning would fail as surely as a
    // missing one.
    EXPECT_EQ(run.err, "warning: BRASMOOR_LOG=loud is not a level (error, warning, info or debug); showing warnings\n");
}

TEST(LogEscaping, ADocumentsIdentifierCannotForgeALineOrSendAnEscape) {
    TempDir site, data;
    std::filesystem::create_directories(site.path() / "AdsXML");
    // The XML parser turns the two character references into a real line feed and a real escape
    // character, so the control characters reach the logging code and not just the file.
    const std::string payload = "unit&#10;warning: forged line&#27;[2J";
    std::map<std::string, std::string> ids;
    for (const char* attribute : adIdAttributes) ids[attribute] = payload;
    std::ofstream(site.path() / "AdsXML" / "com.orvatek.brasmoor.xml")
        << ads_fixture::document(ads_fixture::idsElement(ids));
    const auto run = runProgram({BRASMOOR_BINARY, "--headless", "-v", "-v", "--frames", "300", "--data-dir",
                                 data.path().string(), "--ads-config", "file://" + site.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The doubled backslashes stand for the visible characters \n and \x1b, the harmless spelling
    // expected in the log.
    EXPECT_NE(run.err.find("unit\\nwarning: forged line\\x1b[2J"), std::string::npos)
        << "the identifier is logged, escaped\n"
        << run.err;
    EXPECT_EQ(run.err.find('\x1b'), std::string::npos) << "no escape reaches the terminal";
    EXPECT_EQ(run.err.find("\nwarning: forged"), std::string::npos) << "no line is forged";
    // The search above needs a line feed before the text; rfind from position 0 matches at the
    // very start alone, which covers a forged first line.
    EXPECT_NE(run.err.rfind("warning: forged", 0), 0u);
}

} // namespace
