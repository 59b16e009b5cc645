#pragma once
// Runs a function in a forked child, so a test can restart, kill or limit a
// real process. The child never returns into the test framework: it leaves
// through _exit with the function's result as its exit status.

#include <gtest/gtest.h>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace testing_support {

// When a test kills its child: after this many reports, and a little later.
struct KillPoint {
    int reportsBeforeKill;
    int extraDelayMicroseconds;
};

inline void PrintTo(const KillPoint& point, std::ostream* out) {
    *out << "kill " << point.extraDelayMicroseconds << " us after " << point.reportsBeforeKill << " reports";
}

// The test name of a kill point: "After20Reports130us".
inline std::string killPointName(const ::testing::TestParamInfo<KillPoint>& info) {
    return "After" + std::to_string(info.param.reportsBeforeKill) + "Reports" +
        std::to_string(info.param.extraDelayMicroseconds) + "us";
}

class ChildProcess {
public:
    // `body` gets the write end of a pipe whose read end stays with the parent.
    template <typename Body>
    explicit ChildProcess(Body body) {
        int fds[2];
        if (::pipe(fds) != 0) std::terminate();
        pid_ = ::fork();
        if (pid_ < 0) std::terminate();
        if (pid_ == 0) {
            ::close(fds[0]);
            int status = 120;
            try {
                status = body(fds[1]);
            } catch (...) {
                status = 121;
            }
            ::_exit(status);
        }
        ::close(fds[1]);
        readEnd_ = fds[0];
    }
    ~ChildProcess() {
        if (pid_ > 0 && !waited_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
        if (readEnd_ >= 0) ::close(readEnd_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Next 64-bit report from the child; nullopt once the child is gone and the
    // pipe is drained.
    std::optional<std::int64_t> nextReport() {
        std::int64_t value = 0;
        auto* out = reinterpret_cast<char*>(&value);
        std::size_t got = 0;
        while (got < sizeof value) {
            const ssize_t n = ::read(readEnd_, out + got, sizeof value - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return std::nullopt;
            got += static_cast<std::size_t>(n);
        }
        return value;
    }

    void killHard() { ::kill(pid_, SIGKILL); }

    // The raw wait status.
    int wait() {
        if (!waited_) {
            while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {}
            waited_ = true;
        }
        return status_;
    }

    bool exitedWith(int code) {
        const int status = wait();
        return WIFEXITED(status) && WEXITSTATUS(status) == code;
    }
    bool killedBySigkill() {
        const int status = wait();
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // For the child: one report, written whole (8 bytes is below PIPE_BUF).
    // What a kill at a KillPoint saw: the last value the child reported
    // before it died, whether it stopped reporting before the kill was due,
    // and whether SIGKILL is what ended it.
    struct KillResult {
        std::int64_t lastReported = 0;
        bool stoppedEarly = false;
        bool killedBySigkill = false;
    };

    // Waits for the point's reports, lets the child run a little longer,
    // kills it and drains what it had reported by then.
    KillResult killAt(const KillPoint& point) {
        KillResult result;
        for (int n = 0; n < point.reportsBeforeKill; ++n) {
            auto value = nextReport();
            if (!value) {
                result.stoppedEarly = true;
                return result;
            }
            result.lastReported = *value;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(point.extraDelayMicroseconds));
        killHard();
        result.killedBySigkill = killedBySigkill();
        while (auto value = nextReport()) result.lastReported = *value;
        return result;
    }

    static bool report(int fd, std::int64_t value) { return ::write(fd, &value, sizeof value) == sizeof value; }

private:
    pid_t pid_ = -1;
    int readEnd_ = -1;
    int status_ = 0;
    bool waited_ = false;
};

} // namespace testing_support
