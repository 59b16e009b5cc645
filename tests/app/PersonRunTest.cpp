// The person bot through the executable: its run told level by level with
// its shots, played back the same from its tape, and the levels' goals held
// for the first seeds (the full ten-seed table is in docs/balance.md).

#include "content/LevelTable.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

// Lets the bot play through the executable and reads the printed results back with regular
// expressions. One test checks the table printed for a range of seeds, one records a run to a
// temporary tape and replays it, and one restricts play to a single level. The last two pick out
// the per-level lines with linesStarting, so the tests depend on the exact wording of the output.
const std::string binary = BRASMOOR_BINARY;

std::vector<std::string> linesStarting(const std::string& out, const std::string& start) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(start)) lines.push_back(line);
    return lines;
}

TEST(PersonRun, TheLevelsMeetTheirGoalsOnTheFirstSeeds) {
    auto result = runProgram({binary, "--seeds", "1-3"});
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find("every level meets its goal"), std::string::npos) << result.out;
    // A row like " 4 | 1 2 - | ... | yes" matches, with the verdict in group 3; lines of another
    // shape are skipped. Group 2 repeats and keeps just its last cell.
    const std::regex row(R"(^ *(\d+) \|( [-123]){3} \| .* \| (yes|no.*)$)");
    int rows = 0;
    std::istringstream in(result.out);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (!std::regex_match(line, m, row)) continue;
        ++rows;
        EXPECT_EQ(m[3], "yes") << line;
    }
    // Without this count, a table with missing or reworded rows would pass, since the loop checks
    // nothing it fails to match.
    EXPECT_EQ(rows, content::levelCount()) << result.out;
}

TEST(PersonRun, ALevelIsToldWithItsShotsAndItsTapePlaysBackTheSame) {
    TempDir dir;
    const auto tape = dir / "person.rep";
    auto recorded =
        runProgram({binary, "--headless", "--autoplay", "--person", "--seed", "3", "--record", tape.string()});
    const std::vector<std::string> lines = linesStarting(recorded.out, "brasmoor: level ");
    ASSERT_FALSE(lines.empty()) << recorded.out << recorded.err;
    const std::regex told(
        R"(brasmoor: level \d+: (won|lost), .* s left, cash \d+, (\d+) shots fired, (\d+) hit, digest [0-9a-f]{16})");
    for (const std::string& line : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, told)) << line;
        // Group 2 is the shots fired and group 3 the hits.
        EXPECT_LE(std::stoi(m[3]), std::stoi(m[2])) << "more hits than shots: " << line;
    }
    auto replayed = runProgram({binary, "--headless", "--replay", tape.string()});
    // A replay succeeds when it reaches the recording's digests, won or lost.
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    // The lines carry the digests, so equality covers the end state as well as result, time and
    // cash.
    EXPECT_EQ(linesStarting(replayed.out, "brasmoor: level "), lines) << "the replay parted from the person's run";
}

TEST(PersonRun, OneLevelIsPlayedWithItsRetriesAndNoMore) {
    auto result = runProgram({binary, "--headless", "--autoplay", "--person", "--level", "2", "--seed", "5"});
    const std::vector<std::string> lines = linesStarting(result.out, "brasmoor: level ");
    ASSERT_FALSE(lines.empty()) << result.out << result.err;
    EXPECT_LE(lines.size(), 3u);
    for (const std::string& line : lines) EXPECT_TRUE(line.starts_with("brasmoor: level 2: ")) << line;
    // The exit status follows the last attempt: a level lost first and won on a retry still gives
    // 0.
    EXPECT_EQ(result.exitCode, lines.back().find(": won,") != std::string::npos ? 0 : 1) << result.out;
    EXPECT_EQ(runProgram({binary, "--headless", "--autoplay", "--level", "99"}).exitCode, 2);
}

} // namespace
