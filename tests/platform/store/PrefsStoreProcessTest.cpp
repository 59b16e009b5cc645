// The store across real processes: a restart, a SIGKILL in the middle of a
// stream of writes, and a disk that refuses to grow.

#include "platform/store/PrefsStore.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

using engine::LogLevel;
using engine::PrefsStore;
using testing_support::ChildProcess;
using testing_support::KillPoint;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

// Contents that depend on i throughout and vary in length (up to several
// database pages), so a torn or mixed-up value cannot pass for a good one.
std::string payload(std::int64_t i) {
    const std::size_t length = 1 + static_cast<std::size_t>(i * 7919 % 12000);
    std::string text = std::to_string(i) + ":";
    for (std::size_t k = 0; text.size() < length; ++k) text += static_cast<char>('a' + (i * 31 + k) % 26);
    return text;
}

std::string stringKey(std::int64_t i) { return "s" + std::to_string(i); }

TEST(PrefsStoreProcess, ValuesWrittenByOneProcessAreReadByTheNext) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    ChildProcess writer([&](int) {
        auto store = PrefsStore::open(file);
        if (!store) return 1;
        store->setInt("coins", 1250);
        store->setFloat("volume", 0.75f);
        store->setString("ID_3", "ca-app-pub-0000");
        store->setInt("gone", 1);
        store->deleteKey("gone");
        return 0;
    });
    ASSERT_TRUE(writer.exitedWith(0));

    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 1250);
    EXPECT_EQ(store->getFloat("volume"), 0.75f);
    EXPECT_EQ(store->getString("ID_3"), "ca-app-pub-0000");
    EXPECT_FALSE(store->has("gone"));
}

class PrefsStoreKill : public ::testing::TestWithParam<KillPoint> {};

// The child commits counter = i, then "s<i>", and only then reports i. So
// after the kill every reported i must be there in full; i + 1 may be half
// done (counter set, string not yet), and nothing beyond it may exist.
TEST_P(PrefsStoreKill, NothingCommittedBeforeASigkillIsLostOrTorn) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    ChildProcess writer([&](int reports) {
        auto store = PrefsStore::open(file);
        if (!store) return 1;
        for (std::int64_t i = 1; i < 10'000'000; ++i) {
            store->setInt("counter", static_cast<int>(i));
            store->setString(stringKey(i), payload(i));
            if (!ChildProcess::report(reports, i)) return 2;
        }
        return 3;
    });

    const auto kill = writer.killAt(GetParam());
    ASSERT_FALSE(kill.stoppedEarly) << "writer stopped early";
    ASSERT_TRUE(kill.killedBySigkill);
    const std::int64_t lastReported = kill.lastReported;
    ASSERT_GE(lastReported, GetParam().reportsBeforeKill);

    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    const int counter = store->getInt("counter", -1);
    EXPECT_TRUE(counter == lastReported || counter == lastReported + 1)
        << "counter " << counter << ", last reported " << lastReported;
    for (std::int64_t i = 1; i <= lastReported; ++i) {
        ASSERT_EQ(store->getString(stringKey(i), "<lost>"), payload(i)) << "i = " << i;
    }
    if (store->has(stringKey(lastReported + 1))) {
        EXPECT_EQ(counter, lastReported + 1);
        EXPECT_EQ(store->getString(stringKey(lastReported + 1)), payload(lastReported + 1));
    }
    EXPECT_FALSE(store->has(stringKey(lastReported + 2)));

    // The recovered file takes new writes and keeps them.
    store->setInt("counter", 0);
    store.reset();
    store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("counter", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(KillPoints, PrefsStoreKill,
                         ::testing::Values(KillPoint{1, 0}, KillPoint{25, 150}, KillPoint{300, 0},
                                           KillPoint{1000, 500}),
                         testing_support::killPointName);

// A full disk, imitated with a file size limit of zero for the writer: the
// set fails, the failure is logged, the running game keeps seeing the value,
// and the file on disk still holds the last value that was committed.
TEST(PrefsStoreProcess, AFailedWriteIsLoggedAndLeavesTheFileAsItWas) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        auto store = PrefsStore::open(file);
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 10);
    }
    ChildProcess writer([&](int) {
        auto store = PrefsStore::open(file);
        if (!store) return 1;
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit noGrowth{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &noGrowth) != 0) return 2;
        LogCapture log;
        std::vector<std::string> reasons;
        store->onWriteFailure([&](const std::string& why) { reasons.push_back(why); });
        store->setInt("coins", 99);
        store->setString("big", std::string(100000, 'b'));
        if (log.count(LogLevel::Error) != 2) return 3;
        // Each lost write reaches whoever tells the player, with its reason.
        if (reasons.size() != 2 || reasons[0].empty() || reasons[1].empty()) return 5;
        if (store->getInt("coins") != 99 || store->getString("big").size() != 100000) return 4;
        return 0;
    });
    ASSERT_TRUE(writer.exitedWith(0)) << "status " << writer.wait();

    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 10);
    EXPECT_FALSE(store->has("big"));
}

} // namespace
