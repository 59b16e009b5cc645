#include "app/CommandLine.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct ErrorCase {
    std::vector<std::string> args;
    std::string messagePart;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    for (const auto& arg : c.args) *out << "'" << arg << "' ";
}

class CommandLineErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(CommandLineErrors, AreReportedInWords) {
    ParsedCommandLine parsed = parseCommandLine(GetParam().args);
    EXPECT_NE(parsed.error.find(GetParam().messagePart), std::string::npos) << parsed.error;
}

INSTANTIATE_TEST_SUITE_P(CommandLine, CommandLineErrors,
                         testing::Values(ErrorCase{{"--frames"}, "--frames needs a value"},
                                         ErrorCase{{"--frames", "ten"}, "whole number of frames"},
                                         ErrorCase{{"--frames", "-3"}, "whole number of frames"},
                                         ErrorCase{{"--frames", "12x"}, "whole number of frames"},
                                         ErrorCase{{"--bench-frames"}, "--bench-frames needs a value"},
                                         ErrorCase{{"--bench-frames", "0"}, "--bench-frames needs a whole number of frames above 0"},
                                         ErrorCase{{"--bench-frames", "fast"}, "--bench-frames needs a whole number"},
                                         ErrorCase{{"--seed", "1.5"}, "--seed needs a whole number"},
                                         ErrorCase{{"--scene"}, "--scene needs a value"},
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
                                         ErrorCase{{"--fly"}, "unknown option '--fly'"}),
                         [](const auto& info) {
                             std::string words;
                             for (const auto& arg : info.param.args) words += (arg.empty() ? "empty" : arg) + " ";
                             return testing_support::testName(words);
                         });

TEST(CommandLine, ATableOfSeedsIsOfHeadlessPersonRuns) {
    ParsedCommandLine parsed = parseCommandLine({"--seeds", "1-10", "--level", "4"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.line.person && parsed.line.autoplay && parsed.line.headless);
    EXPECT_EQ(parsed.line.seeds, (std::pair<std::uint64_t, std::uint64_t>{1, 10}));
    EXPECT_EQ(parsed.line.level, 4);
}

TEST(CommandLine, RecordingIsOfTheBotsRunAndKeepsItsSavesApart) {
    ParsedCommandLine parsed = parseCommandLine({"--record", "run.rep"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.line.autoplay);
    EXPECT_TRUE(parsed.line.demo) << "the bot's run must not play into the player's own saves";
    parsed = parseCommandLine({"--replay", "run.rep"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_FALSE(parsed.line.autoplay) << "a replay is played by the tape, not by the bot";
    EXPECT_TRUE(parsed.line.demo);
}

TEST(CommandLine, ReadsEveryOption) {
    ParsedCommandLine parsed = parseCommandLine({"--headless", "--frames", "90", "--scene", "MainScene", "--seed",
                                                 "42", "--data-dir", "/tmp/d", "--screenshot", "s.png",
                                                 "--bench-frames", "600", "--ads-config", "http://127.0.0.1:8080"});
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

TEST(CommandLine, SaveHandsTheRestToTheSaveTool) {
    ParsedCommandLine parsed = parseCommandLine({"save", "show", "--frames"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.line.saveTool);
    EXPECT_EQ(parsed.line.saveArgs, (std::vector<std::string>{"show", "--frames"}));
}

TEST(CommandLine, AdsHandsTheRestToTheAdsTool) {
    ParsedCommandLine parsed = parseCommandLine({"ads", "check", "http://127.0.0.1:1/x.xml"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_TRUE(parsed.line.adsTool);
    EXPECT_EQ(parsed.line.adsArgs, (std::vector<std::string>{"check", "http://127.0.0.1:1/x.xml"}));
}

} // namespace
