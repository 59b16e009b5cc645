/*
 * Exercises the file layer under saved games and preferences on real files: where data lives,
 * whole-file replacement, capped reads, moving damaged files aside, clearing up after dead runs
 * and telling a listener about saves. Tests work in temporary directories and compare complete
 * sorted listings, so a stray temporary shows up as well as wrong contents. Running out of space
 * and being killed mid-write happen in child processes, and the parent then inspects what is left
 * on disk. The clean-up tests build names from three process ids, one finished, one running and
 * their own, because the id in a name helps decide whether it may go.
 */
#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsStore.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

using engine::DataDirectory;
using engine::LogLevel;
using testing_support::ChildProcess;
using testing_support::KillPoint;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies as many bytes as the view holds. A plain literal ends at its first zero byte, so contents
// with zeros inside must come in as a string of explicit length.
Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Directory iteration has no defined order, so the names are sorted before they are compared.
// Hidden files and folders are listed too, but nothing below them.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Puts an environment variable back as it was when the test ends.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(const char* name) : name_(name) {
        // The value is copied because the pointer from getenv may stop being valid once the
        // variable is changed. An empty saved_ means the variable was not set at all, which
        // differs from set to an empty string.
        if (const char* value = std::getenv(name)) saved_ = value;
    }
    ~EnvironmentVariable() {
        if (saved_) {
            ::setenv(name_, saved_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // A null value unsets the variable, so a table of cases can tell unset from empty.
    void set(const char* value) {
        if (value) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Not owned: the text must outlive this object, as the literals used here do.
    const char* name_;
    std::optional<std::string> saved_;
};

TEST(DataDirectory, DefaultPathFollowsXdg) {
    struct Case {
        const char* xdgDataHome; // nullptr: unset
        const char* home;
        const char* expected;
    };
    // The cases fix the order of choice: an absolute XDG_DATA_HOME, then HOME, then a folder under
    // the working directory. An empty variable counts as unset.
    const Case cases[] = {
        {"/data/xdg", "/home/ann", "/data/xdg/brasmoor"},
        {"/data/xdg", nullptr, "/data/xdg/brasmoor"},
        {nullptr, "/home/ann", "/home/ann/.local/share/brasmoor"},
        {"", "/home/ann", "/home/ann/.local/share/brasmoor"},
        // A relative data home is invalid under XDG and ignored.
        {"relative/xdg", "/home/ann", "/home/ann/.local/share/brasmoor"},
        {nullptr, nullptr, "./brasmoor-data"},
        {"", "", "./brasmoor-data"},
    };
    // Both guards live outside the loop, so the real values return after the last case; inside it
    // each case sets both variables and inherits nothing from the one before.
    EnvironmentVariable xdg("XDG_DATA_HOME");
    EnvironmentVariable home("HOME");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdgDataHome ? c.xdgDataHome : "<unset>") +
                     " HOME=" + (c.home ? c.home : "<unset>"));
        xdg.set(c.xdgDataHome);
        home.set(c.home);
        EXPECT_EQ(DataDirectory::defaultPath(), std::filesystem::path(c.expected));
    }
}

TEST(DataDirectory, WritesReplaceTheWholeFileAndLeaveNoTemporaries) {
    TempDir dir;
    const auto file = dir / "saves" / "LevelData.dat";
    Bytes binary(70000);
    // The cast keeps the value modulo 256, so i = 20 gives 260 - 256 = 4. As 13 is odd, each run
    // of 256 bytes holds every byte value, zeros and line ends included.
    for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<std::uint8_t>(i * 13);
    // The long version comes first, so a write that reused the old file without cutting it would
    // leave a tail behind the shorter ones. The explicit length 3 keeps the leading zero byte.
    const std::vector<Bytes> versions = {binary, bytesOf("short"), {}, bytesOf(std::string("\0\1\2", 3))};
    for (const auto& version : versions) {
        SCOPED_TRACE("version of " + std::to_string(version.size()) + " bytes");
        // The "saves" folder does not exist before the first write, so the call has to create
        // missing parents.
        ASSERT_TRUE(DataDirectory::writeFileAtomic(file, version));
        EXPECT_EQ(DataDirectory::readFile(file), version);
        EXPECT_EQ(namesIn(file.parent_path()), std::vector<std::string>{"LevelData.dat"});
    }
}

TEST(DataDirectory, AFailedWriteLogsAndLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        const char* target; // relative to the test directory
    };
    // "keep" exists with known contents before every case.
    const Case cases[] = {
        {"target is a directory", "dir"},
        {"parent is a regular file", "keep/child.dat"},
        {"no file name", "dir/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh directory for each case, filled before the log capture starts, so that the
        // single error counted below belongs to the failing write.
        TempDir dir;
        std::filesystem::create_directory(dir / "dir");
        ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / "keep", bytesOf("old")));
        const auto before = namesIn(dir.path());

        LogCapture log;
        EXPECT_FALSE(DataDirectory::writeFileAtomic(dir / c.target, bytesOf("new")));
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // An equal listing also shows that the failed write left no temporary next to the target.
        EXPECT_EQ(namesIn(dir.path()), before);
        EXPECT_TRUE(std::filesystem::is_empty(dir / "dir"));
        EXPECT_EQ(DataDirectory::readFile(dir / "keep"), bytesOf("old"));
    }
}

// A full disk, imitated with a file size limit below the new contents: the
// write fails part way, the old file stays whole and the partial temporary
// is removed.
TEST(DataDirectory, AWriteThatRunsOutOfSpaceKeepsTheOldFile) {
    TempDir dir;
    const auto file = dir / "player.dat";
    ASSERT_TRUE(DataDirectory::writeFileAtomic(file, bytesOf("old profile")));
    // The size limit and the signal setting apply to a whole process, so they are made in a child
    // and end with it. The exit codes tell failures apart: 2 for no limit set, 3 for a write that
    // wrongly succeeded, 4 for a wrong number of logged errors.
    ChildProcess writer([&](int) {
        // By default, exceeding the limit kills the process with SIGXFSZ. With the signal ignored
        // the write call returns an error instead, which is the path under test.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &small) != 0) return 2;
        LogCapture log;
        if (DataDirectory::writeFileAtomic(file, Bytes(100000, 0x5a))) return 3;
        return log.count(LogLevel::Error) == 1 ? 0 : 4;
    });
    ASSERT_TRUE(writer.exitedWith(0)) << "status " << writer.wait();
    EXPECT_EQ(DataDirectory::readFile(file), bytesOf("old profile"));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"player.dat"});
}

// Version i: its number, then one of a few bodies of different lengths and
// bytes. The bodies are made once, so the writer spends its time writing and
// a kill lands inside a write, not inside making the next contents.
class NumberedContents {
public:
    NumberedContents() {
        for (std::size_t b = 0; b < bodies_.size(); ++b) {
            // The first 8 bytes are for the version number. Body 0 is those 8 bytes alone; body 1
            // has 8 + 293003 = 293011 bytes and body 2 has 8 + 586006 % 300000 = 286014, so
            // neighbouring versions always differ in length.
            bodies_[b].resize(8 + (b * 7919 * 37) % 300000);
            for (std::size_t k = 8; k < bodies_[b].size(); ++k)
                bodies_[b][k] = static_cast<std::uint8_t>(b * 131 + k * 7);
        }
    }
    // Writes the number into the shared body and returns a reference to it, so the result holds
    // until a call that picks the same body: versions 9 and 16 both use body 2. The number must
    // not be negative.
    const Bytes& operator()(std::int64_t i) {
        Bytes& bytes = bodies_[static_cast<std::size_t>(i) % bodies_.size()];
        std::memcpy(bytes.data(), &i, sizeof i);
        return bytes;
    }

private:
    std::array<Bytes, 7> bodies_;
};

class DataDirectoryKill : public ::testing::TestWithParam<KillPoint> {};

TEST_P(DataDirectoryKill, AFileRewrittenUntilSigkillHoldsOneWholeVersion) {
    TempDir dir;
    const auto file = dir / "LevelData.dat";
    NumberedContents contentsOf;
    ChildProcess writer([&](int reports) {
        for (std::int64_t i = 1; i < 10'000'000; ++i) {
            if (!DataDirectory::writeFileAtomic(file, contentsOf(i))) return 1;
            // Reported only after the write has returned, so a reported version is known to be in
            // place.
            if (!ChildProcess::report(reports, i)) return 2;
        }
        // Not reached in a passing run: the kill is expected long before the loop ends.
        return 3;
    });
    const auto kill = writer.killAt(GetParam());
    ASSERT_FALSE(kill.stoppedEarly) << "writer stopped early";
    ASSERT_TRUE(kill.killedBySigkill);
    const std::int64_t lastReported = kill.lastReported;

    const auto contents = DataDirectory::readFile(file);
    ASSERT_TRUE(contents);
    // Guards the copy below, which reads 8 bytes.
    ASSERT_GE(contents->size(), 8u);
    std::int64_t version = 0;
    std::memcpy(&version, contents->data(), sizeof version);
    // The kill can fall between replacing the file and reporting it. If 41 was the last report,
    // the file holds 41, or 42 when that write had just finished.
    EXPECT_TRUE(version == lastReported || version == lastReported + 1)
        << "version " << version << ", last reported " << lastReported;
    // The expected bytes are rebuilt from the number found in the file, so a mix of two versions
    // or a cut-off body fails here.
    EXPECT_EQ(*contents, contentsOf(version));

    // The kill may leave the one temporary it was writing, never more.
    const auto names = namesIn(dir.path());
    EXPECT_LE(names.size(), 2u);
    // A dot sorts before a capital L, so the real file comes last even when a hidden temporary is
    // present.
    EXPECT_EQ(names.back(), "LevelData.dat");
    for (const auto& name : names) {
        if (name != "LevelData.dat") {
            EXPECT_EQ(name.rfind(".LevelData.dat.tmp-", 0), 0u) << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(KillPoints, DataDirectoryKill,
                         ::testing::Values(KillPoint{1, 0}, KillPoint{5, 70}, KillPoint{20, 0}, KillPoint{20, 130},
                                           KillPoint{60, 30}, KillPoint{60, 200}),
                         testing_support::killPointName);

TEST(DataDirectory, ReadFileGivesNothingForMissingOddOrOversizedFiles) {
    TempDir dir;
    ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / "ten", bytesOf("0123456789")));
    ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / "empty", {}));
    std::filesystem::create_directory(dir / "folder");
    // Opening a FIFO for reading normally blocks until a writer appears, so a careless read would
    // hang the test.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    struct Case {
        const char* name;
        std::size_t maxBytes;
        std::optional<Bytes> expected;
        int warnings;
    };
    // The cap is inclusive: ten bytes pass with a limit of 10 and are refused with 9. An empty
    // file gives an empty value, not nullopt, and a file that does not exist is the one refusal
    // without a warning.
    const Case cases[] = {
        {"ten", 10, bytesOf("0123456789"), 0}, {"ten", 9, std::nullopt, 1},    {"empty", 0, Bytes{}, 0},
        {"missing", 100, std::nullopt, 0},                                     // first run: nothing to say
        {"folder", 100, std::nullopt, 1},      {"fifo", 100, std::nullopt, 1}, // refused, not waited on
        {"ten/below", 100, std::nullopt, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " max " + std::to_string(c.maxBytes));
        LogCapture log;
        EXPECT_EQ(DataDirectory::readFile(dir / c.name, c.maxBytes), c.expected);
        EXPECT_EQ(log.count(LogLevel::Warning), c.warnings);
    }
}

// Files whose reported size is not their length (here: zero) are read to
// their end, and still held to the cap.
TEST(DataDirectory, ReadFileDoesNotTrustTheReportedSize) {
    const auto whole = DataDirectory::readFile("/proc/self/maps");
    ASSERT_TRUE(whole);
    ASSERT_GT(whole->size(), 100u);
    // There is no fixed text to compare with, but each line of this listing ends in a newline, so
    // a final newline indicates that the read got to the end.
    EXPECT_EQ(std::string(whole->begin(), whole->end()).back(), '\n');
    LogCapture log;
    EXPECT_EQ(DataDirectory::readFile("/proc/self/maps", 100), std::nullopt);
}

// Moving a damaged file aside: the sortable time stamp, never an earlier
// copy overwritten, companions under the same new name.
TEST(DataDirectoryMoveAside, KeepsEveryDamagedCopyUnderItsOwnName) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    // The optional number at the end covers copies made within the same second, which this loop
    // can easily produce.
    const std::regex damagedName(R"(prefs\.sqlite\.damaged-\d{8}T\d{6}Z(-\d+)?)");
    std::vector<std::string> kept;
    for (const char* contents : {"first", "second", "third"}) {
        SCOPED_TRACE(contents);
        ASSERT_TRUE(DataDirectory::writeFileAtomic(file, bytesOf(contents)));
        const auto moved = DataDirectory::moveAside(file);
        ASSERT_TRUE(moved);
        EXPECT_EQ(moved->parent_path(), dir.path());
        EXPECT_TRUE(std::regex_match(moved->filename().string(), damagedName)) << *moved;
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(DataDirectory::readFile(*moved), bytesOf(contents));
        kept.push_back(moved->filename());
    }
    // Time-stamped names sort in the order the copies were made.
    EXPECT_EQ(namesIn(dir.path()), kept);
}

TEST(DataDirectoryMoveAside, CompanionsFollowTheFileAndMissingOnesAreSkipped) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    ASSERT_TRUE(DataDirectory::writeFileAtomic(file, bytesOf("main")));
    ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / "prefs.sqlite-wal", bytesOf("log")));
    // Suffixes added to the file's name. There is no "-shm" file here, and that must not make the
    // move fail. SQLite looks for its log under the database name plus "-wal", so the log has to
    // take the new name too.
    const std::string_view companions[] = {"-wal", "-shm"};
    const auto moved = DataDirectory::moveAside(file, companions);
    ASSERT_TRUE(moved);
    const std::string name = moved->filename();
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{name, name + "-wal"}));
    EXPECT_EQ(DataDirectory::readFile(dir / (name + "-wal")), bytesOf("log"));
}

TEST(DataDirectoryMoveAside, AFileThatIsNotThereIsALoggedFailure) {
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(DataDirectory::moveAside(dir / "missing.dat"), std::nullopt);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// What a kill mid-save leaves behind goes at the next start; nothing else
// in or around the data directory is touched.
TEST(DataDirectoryLeftovers, OnlyOurOwnDeadTemporariesAreRemoved) {
    TempDir outside;
    TempDir dir;
    // Yields a process id that no longer belongs to a running process. The child leaves through
    // _exit, without running the test program's exit handlers, and waitpid is needed because an
    // unreaped child still holds its id.
    const pid_t finished = ::fork();
    if (finished == 0) ::_exit(0);
    ASSERT_GT(finished, 0);
    ASSERT_EQ(::waitpid(finished, nullptr, 0), finished);
    const std::string dead = std::to_string(finished);
    const std::string running = std::to_string(::getppid());
    const std::string mine = std::to_string(::getpid()); // a previous run with the same pid

    const std::vector<std::string> leftovers = {
        ".LevelData.dat.tmp-" + dead + "-0",
        ".player.dat.tmp-" + dead + "-17",
        ".LevelData.dat.tmp-" + mine + "-2",
    };
    // After the first three, each name misses the pattern in one place: a letter before the id, an
    // empty counter, no counter, no file name, and text after the counter.
    const std::vector<std::string> kept = {
        "LevelData.dat",
        ".LevelData.dat.tmp-" + running + "-0", // another copy of the game is saving
        "LevelData.dat.tmp-" + dead + "-0",     // not hidden: not ours
        ".LevelData.dat.tmp-x" + dead + "-0",
        ".LevelData.dat.tmp-" + dead + "-",
        ".LevelData.dat.tmp-" + dead,
        ".tmp-" + dead + "-0",
        ".LevelData.dat.tmp-" + dead + "-0.bak",
    };
    for (const auto& name : leftovers) ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / name, bytesOf("part")));
    for (const auto& name : kept) ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / name, bytesOf("keep")));
    // A link with our pattern goes itself; what it points to stays.
    ASSERT_TRUE(DataDirectory::writeFileAtomic(outside / "precious", bytesOf("keep")));
    const std::string link = ".player.dat.tmp-" + dead + "-5";
    std::filesystem::create_symlink(outside / "precious", dir / link);
    // Neither a directory of that name nor anything below the data directory.
    const std::string folder = ".LevelData.dat.tmp-" + dead + "-9";
    std::filesystem::create_directories(dir / folder);
    ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / "sub" / (".LevelData.dat.tmp-" + dead + "-0"), bytesOf("keep")));

    // The one extra is the symbolic link, counted like a file: 3 + 1 = 4.
    EXPECT_EQ(DataDirectory::removeLeftoverTemporaries(dir.path()), static_cast<int>(leftovers.size()) + 1);

    std::vector<std::string> expected = kept;
    expected.push_back(folder);
    expected.push_back("sub");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    EXPECT_EQ(namesIn(dir / "sub").size(), 1u);
    EXPECT_EQ(DataDirectory::readFile(outside / "precious"), bytesOf("keep"));
}

// Before the first save there is no data directory yet, so this counts as normal and nothing is
// logged.
TEST(DataDirectoryLeftovers, AMissingDirectoryHasNothingToRemove) {
    TempDir dir;
    LogCapture log;
    EXPECT_EQ(DataDirectory::removeLeftoverTemporaries(dir / "not-yet"), 0);
    EXPECT_EQ(log.count(LogLevel::Error) + log.count(LogLevel::Warning), 0);
}

} // namespace

TEST(DataDirectoryLeftovers, OnlyRunDirectoriesOfDeadRunsAreRemoved) {
    TempDir parent, outside;
    const pid_t finished = ::fork();
    if (finished == 0) ::_exit(0);
    ASSERT_GT(finished, 0);
    ASSERT_EQ(::waitpid(finished, nullptr, 0), finished);
    const std::string dead = std::to_string(finished);
    const std::string running = std::to_string(::getppid());
    const std::string mine = std::to_string(::getpid());

    const auto made = DataDirectory::makeRunDirectory(parent.path(), "run-");
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.filename().string().rfind("run-" + mine + "-", 0), 0u) << made;
    // lstat describes the entry itself and would not follow a link. The mask drops the file type
    // bits and leaves the permissions: access for the owner alone.
    struct stat info {};
    ASSERT_EQ(::lstat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    const std::string leftover = "run-" + dead + "-AbC123";
    // The leftover directory has a file in it, so removing it must include its contents.
    ASSERT_TRUE(DataDirectory::writeFileAtomic(parent / leftover / "prefs.sqlite", bytesOf("store")));
    // Unlike a temporary file, a run directory with this process's own id is kept, since it may be
    // the one in use.
    const std::vector<std::string> kept = {
        made.filename().string(),     // this run's own
        "run-" + running + "-xYz789", // another copy still playing
        "run-" + dead,                // not a name this makes
        "run-" + dead + "-",          // nor this
        "walk-" + dead + "-AbC123",   // another prefix
        "run-" + dead + "x-AbC123",
    };
    for (const auto& name : kept) std::filesystem::create_directories(parent / name);
    // A link of the pattern is not followed: what it points to stays, and so does the link.
    ASSERT_TRUE(DataDirectory::writeFileAtomic(outside / "precious", bytesOf("keep")));
    const std::string link = "run-" + dead + "-Link00";
    std::filesystem::create_directory_symlink(outside.path(), parent / link);

    // Just the one leftover counts. Here a link that fits the pattern stays, whereas the clean-up
    // of temporary files removes such a link.
    EXPECT_EQ(DataDirectory::removeLeftoverRunDirectories(parent.path(), "run-"), 1);

    std::vector<std::string> expected = kept;
    expected.push_back(link);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(parent.path()), expected);
    EXPECT_EQ(DataDirectory::readFile(outside / "precious"), bytesOf("keep"));
}

// Where saved files last only once handed on (a browser's storage), the app
// hands them on when told: after every save that took place, never after
// one that failed or after a read.
TEST(DataDirectorySaved, EverySaveThatTookPlaceIsToldAndNothingElse) {
    TempDir dir;
    ASSERT_TRUE(DataDirectory::writeFileAtomic(dir / "keep", bytesOf("old")));
    std::filesystem::create_directory(dir / "dir");
    // Opened before the listener is set, so whatever opening writes is not counted.
    auto store = engine::PrefsStore::open(dir / "prefs.sqlite");
    ASSERT_TRUE(store);
    int told = 0;
    DataDirectory::setSavedListener([&told] { ++told; });
    // The listener is shared by the whole process and refers to the local counter. This guard is
    // declared after the counter and so destroyed before it, which clears the listener in time,
    // even on an early return.
    struct Restore {
        ~Restore() { DataDirectory::setSavedListener(nullptr); }
    } restore;

    struct Case {
        const char* name;
        std::function<void()> step;
        int times;
    };
    LogCapture quiet;
    // The order matters: "keep" must still exist when it is replaced, read and moved aside, and
    // "coins" is set before it is read and deleted.
    const Case cases[] = {
        {"a file replaced", [&] { DataDirectory::writeFileAtomic(dir / "keep", bytesOf("new")); }, 1},
        {"a write that fails", [&] { DataDirectory::writeFileAtomic(dir / "dir", bytesOf("x")); }, 0},
        {"a file read", [&] { DataDirectory::readFile(dir / "keep"); }, 0},
        {"a damaged file moved aside", [&] { DataDirectory::moveAside(dir / "keep"); }, 1},
        {"a file that is not there moved aside", [&] { DataDirectory::moveAside(dir / "gone"); }, 0},
        {"a stored value set", [&] { store->setInt("coins", 5); }, 1},
        {"a stored value read", [&] { (void)store->getInt("coins", 0); }, 0},
        {"a stored value deleted", [&] { store->deleteKey("coins"); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told = 0;
        c.step();
        EXPECT_EQ(told, c.times);
    }
}
