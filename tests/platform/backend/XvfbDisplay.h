/*
 * The constructor does the whole start: it spawns the server with the write end of a pipe, then
 * blocks until a display number or the end of the pipe arrives. It leaves either display_ or
 * error_ filled, never both, so callers check ok() before they use display(). The destructor and
 * the failed start share stop(), and pid_ tells it whether there is a process to end.
 */
#pragma once
// A private X server (Xvfb) for windowed tests and benchmarks: it picks a
// free display number itself (-displayfd) and is stopped again with the
// object. ok() is false, with the reason in error(), where Xvfb cannot start.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace testing_support {

class XvfbDisplay {
public:
    explicit XvfbDisplay(const std::string& screen = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) {
            error_ = "no pipe for Xvfb";
            return;
        }
        // The child inherits this descriptor under the same number, because pipe() does not mark
        // it close-on-exec.
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd,    "-screen", "0",
                                         screen, "-nolisten",  "tcp", "-noreset"};
        std::vector<char*> argv;
        // argv points into the strings of args, so args must stay unchanged until the spawn is
        // done.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's copy of the write end closed, a server that exits early ends the pipe,
        // and the read below returns 0 instead of waiting out the timeout.
        close(fds[1]);
        if (spawned != 0) {
            // A failed spawn leaves the pid unspecified; -1 keeps stop() from signalling a
            // stranger.
            pid_ = -1;
            close(fds[0]);
            error_ = "Xvfb is not installed (no Xvfb on the PATH)";
            return;
        }
        // Xvfb writes its display number once it accepts clients.
        std::string number;
        // The 10 s limit each wait for the next byte, not the whole loop. The bytes '9', '9',
        // newline give the number "99" and the display ":99".
        pollfd p{fds[0], POLLIN, 0};
        while (poll(&p, 1, 10000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            error_ = "Xvfb did not start within 10 s";
            // The process was spawned and may still be running, so it has to be ended here.
            stop();
            return;
        }
        display_ = ":" + number;
    }
    ~XvfbDisplay() { stop(); }
    // A copy would hold the same pid, and both destructors would try to stop it.
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }
    const std::string& error() const { return error_; }

private:
    void stop() {
        // kill() with 0 or -1 would signal a whole group of processes, so only a real pid passes.
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        // Waiting reaps the child, so no zombie is left, and returns only once the server has
        // gone.
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::string display_;
    std::string error_;
};

} // namespace testing_support
