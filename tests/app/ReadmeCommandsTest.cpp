// The README's commands work as written: the script runs each of them on the
// game under test, windowed ones under a private Xvfb.

#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Readme, EveryCommandOfTheRunningBlockRunsAsWritten) {
    const std::string script = std::string(BRASMOOR_SOURCE_DIR) + "/scripts/readme-commands.sh";
    const auto run = testing_support::runProgram({"/bin/bash", script, "--binary", BRASMOOR_BINARY});
    if (run.exitCode == 2 && run.err.find("Xvfb") != std::string::npos) GTEST_SKIP() << run.err;
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("commands of the README ran"), std::string::npos) << run.out;
}

} // namespace
