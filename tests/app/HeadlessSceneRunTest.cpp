// A headless run started in a given scene plays on from there: the scripted
// player takes over wherever it finds itself, wins the first level by aiming
// and firing, and goes on to the next.

#include "game/progress/SaveFile.h"
#include "tests/support/CaseName.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

class HeadlessSceneRun : public ::testing::TestWithParam<const char*> {};

TEST_P(HeadlessSceneRun, PlaysPastTheInstructionAndWinsTheFirstLevel) {
    TempDir data;
    auto result =
        runProgram({BRASMOOR_BINARY, "--headless", "-v", "--scene", GetParam(), "--data-dir", data.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto dismissed = result.err.find("Demo: pressing btnOk");
    ASSERT_NE(dismissed, std::string::npos) << "the instruction was never dismissed\n" << result.err;
    EXPECT_NE(result.err.find("Demo: pressing btnNext", dismissed), std::string::npos)
        << "the first level was not won\n"
        << result.err;

    // The next-level button recorded the win: three stars, and the second level open.
    const auto progress = SaveFile::readLevelData(data.path() / "LevelData.dat");
    ASSERT_TRUE(progress && progress->getStars() && progress->getLevels());
    ASSERT_GE(progress->getStars()->size(), 2u);
    EXPECT_EQ((*progress->getStars())[0], 3);
    EXPECT_TRUE((*progress->getLevels())[1]);
}

INSTANTIATE_TEST_SUITE_P(StartScenes, HeadlessSceneRun, ::testing::Values("MainScene", "LevelSelection", "Loading"),
                         testing_support::CaseName{});

} // namespace
