/*
 * Checks how a list of arguments becomes settings, or an error told in words, and how the log
 * threshold is picked from the flags and an environment value. Two table-driven suites cover the
 * refusals and the threshold; the plain tests cover what one option switches on by itself, both
 * ways of writing a value, and the hand-over to the save and ads tools. Outside the refusals, the
 * error is asserted empty before any setting is looked at, since settings count only after a parse
 * that succeeded.
 */
#include "app/CommandLine.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ErrorCase {
    std::vector<std::string> args;
    // Looked for anywhere in the message, so the words around it may change. It must not be empty:
    // an empty text is found in every string, even when no error was reported.
    std::string messagePart;
};

// The quotes make an empty argument visible, as '', when a case fails.
void PrintTo(const ErrorCase& c, std::ostream* out) {
    for (const auto& arg : c.args) *out << "'" << arg << "' ";
}

class CommandLineErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrors, AreReportedInWords) {
    ParsedCommandLine parsed = parseCommandLine(GetParam().args);
    EXPECT_NE(parsed.error.find(GetParam().messagePart), std::string::npos) << parsed.error;
}

// Where a case gives two options that clash, the expected part names the one to leave out or add.
// For --seeds, "10-1" is refused because it runs backwards and "7" because it has no second
// number.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, CommandLineErrors,
    testing::Values(
        ErrorCase{{"--frames"}, "--frames needs a value"}, ErrorCase{{"--frames", "ten"}, "whole number of frames"},
        ErrorCase{{"--frames", "-3"}, "whole number of frames"},
        ErrorCase{{"--frames", "12x"}, "whole number of frames"},
        ErrorCase{{"--bench-frames"}, "--bench-frames needs a value"},
        ErrorCase{{"--bench-frames", "0"}, "--bench-frames needs a whole number of frames above 0"},
        ErrorCase{{"--bench-frames", "fast"}, "--bench-frames needs a whole number"},
        ErrorCase{{"--seed", "1.5"}, "--seed needs a whole number"}, ErrorCase{{"--scene"}, "--scene needs a value"},
        // Empty would silently mean the default: the player's own saves.
        ErrorCase{{"--data-dir", ""}, "--data-dir needs a value, not an empty one"},
        ErrorCase{{"--screenshot", ""}, "--screenshot needs a value, not an empty one"},
        ErrorCase{{"--scene", ""}, "--scene needs a value, not an empty one"},
        ErrorCase{{"--ads-config", ""}, "--ads-config needs a value, not an empty one"},
        ErrorCase{{"--record", ""}, "--record needs a value, not an empty one"},
        ErrorCase{{"--replay"}, "--replay needs a value"},
        // A stored run starts as it was recorded, or its states part ways.
        ErrorCase{{"--replay", "r", "--seed", "7"}, "leave out --seed"},
        ErrorCase{{"--replay", "r", "--scene", "MainScene"}, "leave out --scene"},
        ErrorCase{{"--replay", "r", "--record", "s"}, "leave out --record"},
        ErrorCase{{"--replay", "r", "--autoplay"}, "leave out --autoplay"},
        ErrorCase{{"--replay", "r", "--data-dir", "d"}, "leave out --data-dir"},
        ErrorCase{{"--record", "r", "--data-dir", "d"}, "leave out --data-dir"},
        // The person bot's options belong to the bot's runs.
        ErrorCase{{"--person"}, "--person is for the bot's runs: add --autoplay"},
        ErrorCase{{"--autoplay", "--ads"}, "add --person"},
        ErrorCase{{"--autoplay", "--level", "0"}, "--level needs a level number from 1"},
        ErrorCase{{"--autoplay", "--level", "2", "--scene", "MainMenu"}, "leave out --record and --scene"},
        ErrorCase{{"--seeds", "10-1"}, "--seeds needs a range FIRST-LAST"},
        ErrorCase{{"--seeds", "7"}, "--seeds needs a range FIRST-LAST"},
        ErrorCase{{"--seeds", "1-3", "--record", "r"}, "leave out --record"},
        ErrorCase{{"--fly"}, "unknown option '--fly'"},
        // A value joined by '=' is read as one that follows.
        ErrorCase{{"--frames="}, "--frames needs a value, not an empty one"},
        ErrorCase{{"--frames=ten"}, "--frames needs a whole number of frames, not 'ten'"},
        ErrorCase{{"--data-dir="}, "--data-dir needs a value, not an empty one"},
        ErrorCase{{"--headless=yes"}, "--headless takes no value"}, ErrorCase{{"--fly=high"}, "unknown option '--fly'"},
        ErrorCase{{"--replay=r", "--seed=7"}, "leave out --seed"}),
    [](const auto& info) {
        // GoogleTest needs a different name for each case, so what is easily lost is spelled out:
        // {"--data-dir", ""} becomes "--data-dir empty " and {"--seed=7"} becomes "--seed equals 7
        // ", before testName turns the words into a name.
        std::string words;
        // Taken by value because the parameter is const and the '=' is replaced in place.
        for (std::string arg : info.param.args) {
            if (const auto equals = arg.find('='); equals != std::string::npos) arg.replace(equals, 1, " equals ");
            words += (arg.empty() ? "empty" : arg) + " ";
        }
        return testing_support::testName(words);
    });

TEST(CommandLine, RecordingIsOfTheBotsRunAndKeepsItsSavesApart) {
    ParsedCommandLine parsed = parseCommandLine({"--record", "run.rep"});
    ASSERT_EQ(parsed.error, "");
    // --autoplay was not given: --record turns it on by itself.
    EXPECT_TRUE(parsed.line.autoplay);
    EXPECT_TRUE(parsed.line.demo) << "the bot's run must not play into the player's own saves";
    parsed = parseCommandLine({"--replay", "run.rep"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.line.autoplay) << "a replay is played by the tape, not by the bot";
    EXPECT_TRUE(parsed.line.demo);
}

TEST(CommandLine, ATableOfSeedsIsOfHeadlessPersonRuns) {
    ParsedCommandLine parsed = parseCommandLine({"--seeds", "1-10", "--level", "4"});
    ASSERT_EQ(parsed.error, "");
    // --seeds alone implies all three, although --person given without --autoplay is refused.
    EXPECT_TRUE(parsed.line.person && parsed.line.autoplay && parsed.line.headless);
    EXPECT_EQ(parsed.line.seeds, (std::pair<std::uint64_t, std::uint64_t>{1, 10}));
    EXPECT_EQ(parsed.line.level, 4);
}

TEST(CommandLine, ReadsEveryOption) {
    ParsedCommandLine parsed = parseCommandLine({"--headless", "--frames", "90", "--scene", "MainScene", "--seed", "42",
                                                 "--data-dir", "/tmp/d", "--screenshot", "s.png", "--bench-frames",
                                                 "600", "--ads-config", "http://127.0.0.1:8080"});
    ASSERT_EQ(parsed.error, "");
    const CommandLine& line = parsed.line;
    EXPECT_TRUE(line.headless);
    EXPECT_TRUE(line.demo) << "a headless run plays the demo";
    EXPECT_EQ(line.frames, 90);
    EXPECT_EQ(line.scene, "MainScene");
    EXPECT_EQ(line.seed, 42u);
    EXPECT_EQ(line.dataDir, "/tmp/d");
    EXPECT_EQ(line.screenshot, "s.png");
    EXPECT_EQ(line.benchFrames, 600);
    EXPECT_EQ(line.adsConfig, "http://127.0.0.1:8080");
}

TEST(CommandLine, ReadsEveryOptionWithItsValueJoinedByEquals) {
    // Two of the values hold an '=' of their own. Parting "--data-dir=/tmp/d=e" at the last one
    // would give the unknown name "--data-dir=/tmp/d" and the value "e".
    ParsedCommandLine parsed =
        parseCommandLine({"--headless", "--frames=90", "--scene=MainScene", "--seed=42", "--data-dir=/tmp/d=e",
                          "--screenshot=s.png", "--bench-frames=600", "--ads-config=http://127.0.0.1:8080/?a=b"});
    ASSERT_EQ(parsed.error, "");
    const CommandLine& line = parsed.line;
    EXPECT_EQ(line.frames, 90);
    EXPECT_EQ(line.scene, "MainScene");
    EXPECT_EQ(line.seed, 42u);
    EXPECT_EQ(line.dataDir, "/tmp/d=e") << "only the first '=' parts name from value";
    EXPECT_EQ(line.screenshot, "s.png");
    EXPECT_EQ(line.benchFrames, 600);
    EXPECT_EQ(line.adsConfig, "http://127.0.0.1:8080/?a=b");
}

struct ThresholdCase {
    const char* name;
    std::vector<std::string> args;
    // nullptr stands for a variable that is not set, "" for one set to nothing; both give Warning
    // without a complaint.
    const char* environment;
    engine::LogLevel threshold;
    bool complaint; // the environment's value is not a level
};

void PrintTo(const ThresholdCase& c, std::ostream* out) { *out << c.name; }

class LogThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(LogThreshold, FlagsBeforeTheEnvironmentBeforeWarnings) {
    const ThresholdCase& c = GetParam();
    ParsedCommandLine parsed = parseCommandLine(c.args);
    ASSERT_EQ(parsed.error, "");
    std::string problem;
    // A bad value still yields a usable threshold, with the complaint handed back through problem:
    // "loud" gives Warning and a text.
    EXPECT_EQ(logThreshold(parsed.line, c.environment, problem), c.threshold);
    EXPECT_EQ(!problem.empty(), c.complaint) << problem;
}

using engine::LogLevel;
// Flags count in the order given. Each -v goes one step further from Warning, to Info and then
// Debug; -q goes to Error whatever came before. After -q, one -v gives Info, not Warning, so it
// does not merely undo the -q. With a flag present, the environment's level is not used.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, LogThreshold,
    testing::Values(ThresholdCase{"Default", {}, nullptr, LogLevel::Warning, false},
                    ThresholdCase{"EmptyEnvironment", {}, "", LogLevel::Warning, false},
                    ThresholdCase{"Verbose", {"-v"}, nullptr, LogLevel::Info, false},
                    ThresholdCase{"VerboseTwice", {"--verbose", "-v"}, nullptr, LogLevel::Debug, false},
                    ThresholdCase{"Quiet", {"-q"}, nullptr, LogLevel::Error, false},
                    ThresholdCase{"QuietAfterVerbose", {"-v", "--quiet"}, nullptr, LogLevel::Error, false},
                    ThresholdCase{"VerboseAfterQuiet", {"-q", "-v"}, nullptr, LogLevel::Info, false},
                    ThresholdCase{"EnvironmentDebug", {}, "debug", LogLevel::Debug, false},
                    ThresholdCase{"EnvironmentError", {}, "error", LogLevel::Error, false},
                    ThresholdCase{"FlagBeatsEnvironment", {"-v"}, "error", LogLevel::Info, false},
                    ThresholdCase{"UnknownLevel", {}, "loud", LogLevel::Warning, true}),
    [](const testing::TestParamInfo<ThresholdCase>& info) { return std::string(info.param.name); });

TEST(CommandLine, SaveHandsTheRestToTheSaveTool) {
    // "--frames" has no value here, which would be an error if it were read as the game's own
    // option. Its arrival in saveArgs shows that what follows "save" is passed on unread, without
    // the word "save" itself.
    ParsedCommandLine parsed = parseCommandLine({"save", "show", "--frames"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.line.saveTool);
    EXPECT_EQ(parsed.line.saveArgs, (std::vector<std::string>{"show", "--frames"}));
}

TEST(CommandLine, AdsHandsTheRestToTheAdsTool) {
    // The same hand-over by the first word, with the address kept as it was given.
    ParsedCommandLine parsed = parseCommandLine({"ads", "check", "http://127.0.0.1:1/x.xml"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.line.adsTool);
    EXPECT_EQ(parsed.line.adsArgs, (std::vector<std::string>{"check", "http://127.0.0.1:1/x.xml"}));
}

} // namespace
