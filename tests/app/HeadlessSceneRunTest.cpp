// A headless run started in a given scene plays on from there: the scripted
// player takes over wherever it finds itself, through to the level's end.

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

class HeadlessSceneRun : public ::testing::TestWithParam<const char*> {};

TEST_P(HeadlessSceneRun, PlaysPastTheInstructionToTheLevelsEnd) {
    TempDir data;
    auto result = runProgram({BRASMOOR_BINARY, "--headless", "--scene", GetParam(), "--data-dir", data.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto dismissed = result.err.find("Demo: pressing btnOk");
    ASSERT_NE(dismissed, std::string::npos) << "the instruction was never dismissed\n" << result.err;
    EXPECT_NE(result.err.find("Level Fail", dismissed), std::string::npos)
        << "the clock never ran out after the instruction\n" << result.err;
}

INSTANTIATE_TEST_SUITE_P(StartScenes, HeadlessSceneRun, ::testing::Values("MainScene", "LevelSelection", "Loading"));

} // namespace
