// The whole bot run on a disk of 200 KB, as a phone with little room left
// has: the store's journal stays small enough that every save fits, run
// after run; and where the saves cannot fit, the run says so and fails
// instead of reporting a win, and what was saved before stays readable.
// Needs a filesystem of its own, so only where the test may mount one (root).
#include "game/progress/SaveFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

const std::string binary = BRASMOOR_BINARY;

class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at) : at_(at) {
        mounted_ = ::geteuid() == 0 && ::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=200k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    std::uintmax_t freeBytes() const {
        struct statvfs info {};
        return ::statvfs(at_.c_str(), &info) == 0 ? std::uintmax_t{info.f_bavail} * info.f_frsize : 0;
    }
    // Takes all but `left` bytes of the free room.
    void fillLeaving(std::uintmax_t left) {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::uintmax_t take = freeBytes() - left;
        filler << std::string(static_cast<std::size_t>(take), '\0');
    }

private:
    std::filesystem::path at_;
    bool mounted_ = false;
};

int starsRecorded(const std::filesystem::path& dataDir) {
    const auto data = SaveFile::readLevelData(dataDir / "LevelData.dat");
    if (!data || !data->getStars()) return -1;
    int sum = 0;
    for (int stars : *data->getStars()) sum += stars;
    return sum;
}

TEST(SmallDisk, EverySaveFitsRunAfterRun) {
    TempDir at;
    SmallDisk disk(at.path());
    if (!disk.mounted()) GTEST_SKIP() << "no filesystem of our own can be mounted here";
    // The second run plays on from the first one's progress and cash, and
    // the bot may lose a level there: only its saves are judged.
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        const auto result = runProgram({binary, "--headless", "--autoplay", "--data-dir", at.path().string()});
        if (run == 1) {
            EXPECT_EQ(result.exitCode, 0) << result.err;
        }
        EXPECT_EQ(result.err.find("could not be saved"), std::string::npos) << result.err;
        EXPECT_EQ(starsRecorded(at.path()), 12 * 3) << "every level's stars are on disk";
    }
}

TEST(SmallDisk, SavesThatDoNotFitFailTheRunAndKeepWhatWasSaved) {
    TempDir at;
    SmallDisk disk(at.path());
    if (!disk.mounted()) GTEST_SKIP() << "no filesystem of our own can be mounted here";
    ASSERT_EQ(runProgram({binary, "--headless", "--autoplay", "--data-dir", at.path().string()}).exitCode, 0);
    const int before = starsRecorded(at.path());
    ASSERT_EQ(before, 12 * 3);

    // Another run on a disk with no room left for its saves.
    disk.fillLeaving(40 * 1024); // room to open the store, none for its saves
    const auto full = runProgram({binary, "--headless", "--autoplay", "--data-dir", at.path().string()});
    EXPECT_NE(full.exitCode, 0) << "lost saves reported as a success";
    EXPECT_NE(full.err.find("save(s) failed in this run; the last: "), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("could not be saved: "), std::string::npos) << full.err;
    EXPECT_EQ(starsRecorded(at.path()), before) << "the progress on disk was damaged";

    // Room again: the game starts and saves as before.
    std::filesystem::remove(at / "filler");
    const auto again = runProgram({binary, "--headless", "--autoplay", "--data-dir", at.path().string()});
    EXPECT_EQ(again.err.find("could not be saved"), std::string::npos) << again.err;
    EXPECT_EQ(starsRecorded(at.path()), 12 * 3);
}

} // namespace
