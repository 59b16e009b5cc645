// A store file the game cannot trust (random bytes, a damaged page, a cut-off
// file, a database of another shape) is kept aside for the player and a fresh
// store takes its place; only a store that cannot be made at all is an error.
#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsStore.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using engine::DataDirectory;
using engine::LogLevel;
using engine::PrefsStore;
using testing_support::ChildProcess;
using testing_support::LogCapture;
using testing_support::TempDir;

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int keyCount = 300;

Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The file of a closed store holding keyCount keys over several pages.
const Bytes& goodStoreFile() {
    static const Bytes bytes = [] {
        TempDir dir;
        {
            auto store = PrefsStore::open(dir / "prefs.sqlite");
            for (int i = 0; i < keyCount; ++i)
                store->setString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
        }
        return readBytes(dir / "prefs.sqlite");
    }();
    return bytes;
}

Bytes randomBytes(std::size_t size) {
    std::mt19937 random(7);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

Bytes truncatedAt(std::size_t size) {
    Bytes bytes = goodStoreFile();
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

Bytes withGarbageAt(std::size_t offset, std::size_t count) {
    Bytes bytes = goodStoreFile();
    const Bytes garbage = randomBytes(count);
    std::copy(garbage.begin(), garbage.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    return bytes;
}

// A database this game did not make, written by SQLite itself.
Bytes databaseWith(const char* sql) {
    TempDir dir;
    sqlite3* db = nullptr;
    sqlite3_open((dir / "other.db").c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readBytes(dir / "other.db");
}

// Every file kept aside; with `storesOnly`, without their -wal and -shm.
std::vector<std::filesystem::path> damagedCopiesIn(const std::filesystem::path& dir, bool storesOnly = true) {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename();
        const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
        if (name.starts_with("prefs.sqlite.damaged-") && !(storesOnly && companion)) copies.push_back(entry.path());
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

struct DamageCase {
    std::string name;
    std::function<Bytes()> contents;
};

void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

std::vector<DamageCase> damageCases() {
    std::vector<DamageCase> cases = {
        {"random bytes", [] { return randomBytes(8192); }},
        {"damaged header", [] { return withGarbageAt(0, 16); }},
        {"damaged page", [] { return withGarbageAt(4096 + 8, 200); }},
        {"wrong schema: other columns",
         [] {
             return databaseWith(
                 "CREATE TABLE prefs (name TEXT, data BLOB, extra); INSERT INTO prefs VALUES ('a', x'00', 1)");
         }},
        {"wrong schema: another program's tables", [] { return databaseWith("CREATE TABLE scores (who, points)"); }},
    };
    // A file cut off anywhere: inside the header, at and past page boundaries, one byte short.
    for (std::size_t size : {1u, 50u, 99u, 100u, 1000u, 4096u, 4196u, 8192u, 12000u}) {
        cases.push_back({"cut off at " + std::to_string(size) + " bytes", [size] { return truncatedAt(size); }});
    }
    cases.push_back({"cut off at half", [] { return truncatedAt(goodStoreFile().size() / 2); }});
    cases.push_back({"cut off one byte short", [] { return truncatedAt(goodStoreFile().size() - 1); }});
    return cases;
}

class PrefsStoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(PrefsStoreDamage, IsKeptAsideAndAFreshStoreTakesItsPlace) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    const Bytes damaged = GetParam().contents();
    ASSERT_LT(damaged.size(), goodStoreFile().size() + 1);
    writeBytes(file, damaged);

    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr) << "a damaged store stopped the game";
    EXPECT_FALSE(store->has("key0"));
    EXPECT_FALSE(store->has(""));
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    EXPECT_EQ(log.count(LogLevel::Error), 0);

    const auto copies = damagedCopiesIn(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), damaged) << "the damaged store was not kept as it was";
    EXPECT_TRUE(log.contains(copies[0].filename().string())) << "the warning does not say where the copy is";

    // The fresh store is a real one: what is set now is there at the next start.
    store->setInt("coins", 5);
    store.reset();
    log.clear();
    store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 5);
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(damagedCopiesIn(dir.path()).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsStoreDamage, ::testing::ValuesIn(damageCases()), [](const auto& info) {
    std::string name = info.param.name;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
});

// A header SQLite will not write (an unknown write version: every read works,
// every write fails) or not even read (an unknown read version or schema
// format) is damage like any other: the file goes aside, and what it still
// gives is carried into the fresh store with its type, so the player keeps
// cash, settings and bindings.
struct HeaderCase {
    const char* name;
    std::size_t offset;
    std::uint8_t value;
    bool valuesReadable;
    const char* says;
};

void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

const HeaderCase headerCases[] = {
    {"UnknownWriteVersion", 18, 7, true, "unknown writer (version 7)"},
    {"UnknownReadVersion", 19, 9, false, "unknown reader (version 9)"},
    {"UnknownSchemaFormat", 47, 12, false, "unknown schema format 12"},
};

class PrefsStoreHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PrefsStoreHeader, IsDamageAndTheReadableValuesAreKept) {
    const HeaderCase& c = GetParam();
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        auto store = PrefsStore::open(file);
        ASSERT_NE(store, nullptr);
        store->setInt("coins", 5900);
        store->setFloat("LookSensitivity", 1.5f);
        store->setString("Binding.Fire1", "Mouse1");
    }
    Bytes bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 100u);
    bytes[c.offset] = c.value;
    writeBytes(file, bytes);

    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr) << "the game did not start";
    EXPECT_EQ(log.count(LogLevel::Error), 0);
    EXPECT_TRUE(log.contains(c.says)) << "the warning does not say what is wrong";
    const auto copies = damagedCopiesIn(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), bytes) << "the damaged store was not kept as it was";
    if (c.valuesReadable) {
        EXPECT_EQ(store->getInt("coins", -1), 5900);
        EXPECT_EQ(store->getFloat("LookSensitivity", -1), 1.5f);
        EXPECT_EQ(store->getString("Binding.Fire1"), "Mouse1");
    } else {
        EXPECT_FALSE(store->has("coins"));
    }

    // The fresh store takes writes and keeps them, carried values included.
    store->setInt("coins", 6000);
    store.reset();
    log.clear();
    store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("coins"), 6000);
    if (c.valuesReadable) {
        EXPECT_EQ(store->getString("Binding.Fire1"), "Mouse1");
    }
    EXPECT_EQ(log.lines().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Store, PrefsStoreHeader, ::testing::ValuesIn(headerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsStoreRecovery, TheWriteAheadLogGoesAsideWithItsStore) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    writeBytes(file, randomBytes(8192));
    writeBytes(dir / "prefs.sqlite-wal", randomBytes(5000));
    writeBytes(dir / "prefs.sqlite-shm", randomBytes(32768));

    LogCapture log;
    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    const auto copies = damagedCopiesIn(dir.path(), false);
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(copies[1].string(), copies[0].string() + "-shm");
    EXPECT_EQ(copies[2].string(), copies[0].string() + "-wal");
    EXPECT_EQ(readBytes(copies[0]), randomBytes(8192));
    EXPECT_EQ(readBytes(copies[2]), randomBytes(5000));
}

TEST(PrefsStoreRecovery, EveryDamagedStoreIsKept) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    for (int round = 1; round <= 3; ++round) {
        writeBytes(file, randomBytes(4096 * round));
        LogCapture log;
        ASSERT_NE(PrefsStore::open(file), nullptr);
        EXPECT_EQ(damagedCopiesIn(dir.path()).size(), static_cast<std::size_t>(round));
    }
}

// A healthy store that another copy of the game holds locked is busy, not
// damaged: it must never be moved aside.
TEST(PrefsStoreRecovery, AStoreLockedByAnotherCopyIsLeftAlone) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    writeBytes(file, goodStoreFile());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
              SQLITE_OK);

    LogCapture log;
    EXPECT_EQ(PrefsStore::open(file), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error), 1);
    EXPECT_TRUE(damagedCopiesIn(dir.path()).empty());
    sqlite3_close(other);

    auto store = PrefsStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->has("key0"));
}

// A full disk, imitated with a file size limit: the damaged store is still
// kept, but no fresh one can be made, and that is the error the game reports.
TEST(PrefsStoreRecovery, NoRoomForAFreshStoreIsAnErrorThatKeepsTheDamagedOne) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    const Bytes damaged = randomBytes(8192);
    writeBytes(file, damaged);
    ChildProcess game([&](int) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        if (::setrlimit(RLIMIT_FSIZE, &none) != 0) return 2;
        LogCapture log;
        if (PrefsStore::open(file)) return 3;
        return log.count(LogLevel::Error) >= 1 ? 0 : 4;
    });
    ASSERT_TRUE(game.exitedWith(0)) << "status " << game.wait();
    const auto copies = damagedCopiesIn(dir.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), damaged);
}

} // namespace
