// The store's write-ahead log stays within its budget however many writes a
// run makes, and a long log left by an earlier run is folded back and cut
// down, so the store's own journal never fills a small disk.
#include "platform/store/PrefsStore.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <string>

using engine::PrefsStore;
using testing_support::TempDir;

namespace {

std::uintmax_t sizeOf(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    return error ? 0 : size;
}

// Room for the one commit that crosses the budget before the fold: a few pages
// of the largest page size the store may have, and the log's header.
constexpr std::uintmax_t slack = 4 * 4096 + 32;

TEST(PrefsStoreJournal, TheLogStaysWithinItsBudgetThroughARun) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    std::uintmax_t largest = 0;
    for (int i = 0; i < 3000; ++i) {
        store->setInt("coins", i);
        store->setString("key" + std::to_string(i % 40), std::string(60, 'a' + i % 26));
        largest = std::max(largest, sizeOf(dir / "prefs.sqlite-wal"));
    }
    EXPECT_LE(largest, PrefsStore::journalBudgetBytes + slack);
    store.reset();
    store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 2999);
}

TEST(PrefsStoreJournal, ALongLogLeftByAnEarlierRunIsFoldedBackAndCut) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefsStore::open(file).reset(); // a store of this game
    // An earlier run that never folded its log back, still open (so it is
    // not folded at close) when its files are copied, as a killed run leaves them.
    sqlite3* old = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &old), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(old, "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int i = 0; i < 500; ++i) {
        const std::string sql = "INSERT INTO prefs (key, value) VALUES ('key" + std::to_string(i % 50) + "', " +
            std::to_string(i) + ") ON CONFLICT (key) DO UPDATE SET value = excluded.value";
        ASSERT_EQ(sqlite3_exec(old, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    TempDir killed;
    for (const char* suffix : {"", "-wal"})
        std::filesystem::copy_file(file.string() + suffix, killed / (std::string("prefs.sqlite") + suffix));
    sqlite3_close(old);
    const auto left = killed / "prefs.sqlite";
    ASSERT_GT(sizeOf(left.string() + "-wal"), 400'000u);

    auto store = PrefsStore::open(left);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("key49"), 499) << "what the earlier run wrote is kept";
    store->setInt("coins", 1);
    EXPECT_LE(sizeOf(left.string() + "-wal"), PrefsStore::journalBudgetBytes + slack);
}

} // namespace
