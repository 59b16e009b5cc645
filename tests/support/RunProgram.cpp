/*
 * Runs a program with posix_spawn and collects its output through two files in a fresh temporary
 * directory. Files rather than pipes mean that the child can't stall on a full pipe while the
 * parent only waits for it. The files are read after the child has ended, and the directory is
 * then removed.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace testing_support {
namespace {

std::string slurp(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

ProgramResult runProgram(const std::vector<std::string>& argv,
                         const std::vector<std::pair<std::string, std::string>>& environment) {
    ProgramResult result;
    std::string dirPattern = "/tmp/brasmoor-run-XXXXXX";
    if (!::mkdtemp(dirPattern.data())) return result;
    const std::filesystem::path dir = dirPattern;
    const std::string outFile = (dir / "out").string(), errFile = (dir / "err").string();

    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        bool replaced = false;
        // The "=" is part of the comparison, so an override of HOME replaces "HOME=/x" but leaves
        // "HOMEPAGE=y" alone.
        for (const auto& [name, value] : environment) replaced |= entry.rfind(name + "=", 0) == 0;
        if (!replaced) envStrings.push_back(entry);
    }
    for (const auto& [name, value] : environment) envStrings.push_back(name + "=" + value);
    // These arrays point into envStrings and argCopies, so both must be complete before the
    // pointers are taken and stay unchanged until the spawn.
    std::vector<char*> envp, args;
    for (auto& s : envStrings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argCopies = argv;
    for (auto& s : argCopies) args.push_back(s.data());
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    // args[0] is used as a path, with no search through PATH, so argv must start with the
    // program's path.
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        // A child ended by a signal keeps the default exit code of -1, but its output is still
        // read.
        if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
        result.out = slurp(outFile);
        result.err = slurp(errFile);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return result;
}

} // namespace testing_support
