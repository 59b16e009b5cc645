#pragma once
// Runs a program to its end, as a player's shell would, and hands back its
// exit code and what it printed. No shell is involved: the arguments reach
// the program exactly as given.

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProgramResult {
    int exitCode = -1; // -1 when the program could not start or was killed
    std::string out;
    std::string err;
};

// `environment` entries are added to (or replace) the test's own environment.
ProgramResult runProgram(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& environment = {});

} // namespace testing_support
