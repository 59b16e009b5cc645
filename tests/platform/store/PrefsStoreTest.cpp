/*
 * Checks the store's contract through its public calls: typed values, missing keys, deletion, odd
 * keys, reopening, and files it cannot use. Most cases write through the store, check it live,
 * then close and reopen the same file and check again, so a value must survive in both places. The
 * helpers tie a key to one typed value and read it back through all three getters, which catches a
 * value that changed its type as well as one that was lost. Two cases also open the file with
 * SQLite directly, to inspect the stored types or to plant rows the store itself would not write.
 */
#include "platform/store/PrefsStore.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <variant>
#include <vector>

using engine::LogLevel;
using engine::PrefsStore;
using testing_support::LogCapture;
using testing_support::TempDir;
using namespace std::string_literals;

namespace {

using Value = std::variant<int, float, std::string>;

// The alternative held by value is the expected type, so 5 and 5.0f are different expectations for
// the same key.
struct Entry {
    std::string key;
    Value value;
};

// Defaults no entry below uses, so a wrong-type read is told from a real one.
constexpr int intSentinel = -424242;
// Exactly representable in binary, so the plain equality check against it needs no tolerance.
constexpr float floatSentinel = -777.25f;
const std::string stringSentinel = "<default>";

// Compares bits because == fails both ways here: it calls -0.0f and 0.0f equal although their sign
// bits differ, and it calls NaN unequal to itself. Two NaNs match whatever their payload.
bool sameFloat(float a, float b) {
    return std::isnan(a) ? std::isnan(b) : std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// The key answers with its value through its own type and with the caller's
// default through the other two.
void expectHolds(const PrefsStore& store, const Entry& entry) {
    SCOPED_TRACE("key \"" + entry.key + "\"");
    EXPECT_TRUE(store.has(entry.key));
    const int asInt = store.getInt(entry.key, intSentinel);
    const float asFloat = store.getFloat(entry.key, floatSentinel);
    const std::string asString = store.getString(entry.key, stringSentinel);
    // get_if gives null for an alternative not held, so one of the three checks expects the value
    // and the other two expect a sentinel. For {"k", 3.5f}, getInt must give -424242, getFloat 3.5
    // and getString "<default>".
    if (const int* i = std::get_if<int>(&entry.value)) {
        EXPECT_EQ(asInt, *i);
    } else {
        EXPECT_EQ(asInt, intSentinel);
    }
    if (const float* f = std::get_if<float>(&entry.value)) {
        EXPECT_TRUE(sameFloat(asFloat, *f)) << asFloat << " != " << *f;
    } else {
        EXPECT_EQ(asFloat, floatSentinel);
    }
    if (const std::string* s = std::get_if<std::string>(&entry.value)) {
        EXPECT_EQ(asString, *s);
    } else {
        EXPECT_EQ(asString, stringSentinel);
    }
}

// The branches must be if constexpr: visit instantiates the lambda for each alternative, and
// passing a string to setInt would not compile. decay_t is needed since decltype(value) is a const
// reference, which would match none of the plain types.
void put(PrefsStore& store, const Entry& entry) {
    std::visit(
        [&](const auto& value) {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, int>) store.setInt(entry.key, value);
            if constexpr (std::is_same_v<T, float>) store.setFloat(entry.key, value);
            if constexpr (std::is_same_v<T, std::string>) store.setString(entry.key, value);
        },
        entry.value);
}

// Members are built in declaration order, so dir must stay above store, whose initializer calls
// file(). Destruction runs the other way, closing the store before its directory object goes.
class PrefsStoreTest : public ::testing::Test {
protected:
    std::filesystem::path file() const { return dir / "prefs.db"; }

    void reopen() {
        // Closes the old store first. Assigning the result of open directly would open the file a
        // second time while the first store still held it.
        store.reset();
        store = PrefsStore::open(file());
        ASSERT_NE(store, nullptr);
    }

    TempDir dir;
    // An initializer cannot ASSERT, so a failed open leaves null here and the tests that use store
    // check it first.
    std::unique_ptr<PrefsStore> store = PrefsStore::open(file());
};

TEST_F(PrefsStoreTest, MissingKeysReadAsTheCallersDefault) {
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->has("coins"));
    EXPECT_EQ(store->getInt("coins"), 0);
    EXPECT_EQ(store->getInt("coins", 7), 7);
    EXPECT_EQ(store->getFloat("volume"), 0.0f);
    EXPECT_EQ(store->getFloat("volume", 0.5f), 0.5f);
    EXPECT_EQ(store->getString("ID_0"), "");
    EXPECT_EQ(store->getString("ID_0", "none"), "none");
    // Reading never writes the default back.
    EXPECT_FALSE(store->has("coins"));
}

TEST_F(PrefsStoreTest, ValuesKeepTheirValueAndTypeAcrossReopen) {
    ASSERT_NE(store, nullptr);
    // The s suffix keeps embedded zero bytes: "a\0b\0"s has four characters, where a plain literal
    // would convert to just "a". The long string is 1,048,576 + 3 characters, with a distinct tail
    // that exposes a cut-off value.
    const std::vector<Entry> entries = {
        {"zero", 0},
        {"negative", -1},
        {"intMax", std::numeric_limits<int>::max()},
        {"intMin", std::numeric_limits<int>::min()},
        {"floatTenth", 0.1f},
        {"floatWhole", 5.0f}, // must stay a float, not turn into the integer 5
        {"floatNegativeZero", -0.0f},
        {"floatTiny", std::numeric_limits<float>::denorm_min()},
        {"floatMax", std::numeric_limits<float>::max()},
        {"floatInfinity", std::numeric_limits<float>::infinity()},
        {"floatMinusInfinity", -std::numeric_limits<float>::infinity()},
        {"floatNaN", std::numeric_limits<float>::quiet_NaN()},
        {"stringEmpty", ""s},
        {"stringDigits", "42"s}, // must stay text, not turn into a number
        {"stringUnicode", "Kiłłé 🎯 ÿ"s},
        {"stringWithNul", "a\0b\0"s},
        {"stringQuotes", "it's \"quoted\"; DROP TABLE prefs; --"s},
        {"stringLong", std::string(1 << 20, 'x') + "end"},
    };
    // Everything is written before anything is checked, so a write that disturbed another key
    // would show.
    for (const auto& entry : entries) put(*store, entry);
    for (const auto& entry : entries) expectHolds(*store, entry);

    reopen();
    for (const auto& entry : entries) expectHolds(*store, entry);
}

TEST_F(PrefsStoreTest, SettingAnotherTypeReplacesTheValue) {
    ASSERT_NE(store, nullptr);
    store->setInt("k", 3);
    store->setString("k", "three");
    expectHolds(*store, {"k", "three"s});
    store->setFloat("k", 3.5f);
    expectHolds(*store, {"k", 3.5f});
    store->setInt("k", 4);
    // Overwrites 4 with 5 to cover replacement within one type, after the changes between types
    // above.
    store->setInt("k", 5);
    expectHolds(*store, {"k", 5});
    reopen();
    expectHolds(*store, {"k", 5});
}

TEST_F(PrefsStoreTest, DeleteKeyRemovesOnlyThatKeyForGood) {
    ASSERT_NE(store, nullptr);
    store->setInt("a", 1);
    store->setString("b", "two");
    store->deleteKey("a");
    // Deleting an absent key must do nothing, and must leave "b" alone.
    store->deleteKey("never-set");
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(store->getInt("a", -1), -1);
    EXPECT_TRUE(store->has("b"));

    reopen();
    EXPECT_FALSE(store->has("a"));
    expectHolds(*store, {"b", "two"s});

    // A deleted key takes a new value of any type.
    store->setFloat("a", 2.5f);
    reopen();
    expectHolds(*store, {"a", 2.5f});
}

TEST_F(PrefsStoreTest, DeleteAllEmptiesTheStoreForGoodAndItStaysUsable) {
    ASSERT_NE(store, nullptr);
    store->setInt("a", 1);
    store->setFloat("b", 2.0f);
    store->setString("c", "3");
    store->deleteAll();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->has(key)) << key;

    // Written after the wipe, so the reopen shows that deleteAll removed the earlier keys without
    // also taking later ones.
    store->setInt("d", 4);
    reopen();
    for (const char* key : {"a", "b", "c"}) EXPECT_FALSE(store->has(key)) << key;
    expectHolds(*store, {"d", 4});
}

TEST_F(PrefsStoreTest, KeysWithQuotesAndOddCharactersAreStoredVerbatim) {
    ASSERT_NE(store, nullptr);
    const std::vector<std::string> keys = {
        ""s,
        "'"s,
        "\""s,
        "''"s,
        "'; DROP TABLE prefs; --"s,
        "x' OR '1'='1"s,
        "\"); DELETE FROM prefs; --"s,
        "?1"s,
        ":key"s,
        "@key $key"s,
        "%_*"s,
        "back\\slash"s,
        "new\nline\ttab"s,
        "key with spaces "s,
        "ключ"s,
        "🎮"s,
        "nul\0a"s,
        "nul\0b"s,
        "nul"s,
        std::string(4096, 'k'),
    };
    // Distinct values prove that no two keys collapsed into one row.
    for (std::size_t i = 0; i < keys.size(); ++i) store->setString(keys[i], "value " + std::to_string(i) + " '\"");
    // Takes the index of the one key expected to be gone. Passing keys.size() skips none, as i
    // never reaches it.
    const auto expectAll = [&](std::size_t skipped) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (i == skipped) {
                EXPECT_FALSE(store->has(keys[i]));
            } else {
                expectHolds(*store, {keys[i], "value " + std::to_string(i) + " '\""});
            }
        }
    };
    expectAll(keys.size());
    reopen();
    expectAll(keys.size());

    store->deleteKey("'; DROP TABLE prefs; --");
    reopen();
    // Index 4 is the key just deleted. The other keys must remain, including "%_*", and the three
    // starting with "nul", which would merge if keys ended at their first zero byte.
    expectAll(4);
}

// A default-constructed view has no data pointer; it is still the empty key.
TEST_F(PrefsStoreTest, AnEmptyViewIsTheEmptyKeyAndValue) {
    ASSERT_NE(store, nullptr);
    // SQLite binds a null text pointer as NULL rather than as empty text, so this case needs its
    // own check.
    store->setString(std::string_view{}, std::string_view{});
    store->setString("other", std::string_view{});
    reopen();
    expectHolds(*store, {"", ""s});
    expectHolds(*store, {"other", ""s});
}

TEST_F(PrefsStoreTest, ValuesHaveTheirOwnSqliteTypeInTheFile) {
    ASSERT_NE(store, nullptr);
    store->setInt("i", 5);
    store->setFloat("f", 5.0f);
    store->setString("s", "5");

    // A second connection sees committed data only, so this also requires the three sets to be
    // committed while the store is still open.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* query = nullptr;
    // typeof tells apart three values that all look like 5, which a column with a converting
    // affinity would have made alike.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT typeof(value) FROM prefs WHERE key = ?1", -1, &query, nullptr), SQLITE_OK);
    for (const auto& [key, type] :
         std::vector<std::pair<std::string, std::string>>{{"i", "integer"}, {"f", "real"}, {"s", "text"}}) {
        sqlite3_bind_text(query, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(query), SQLITE_ROW) << key;
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)), type) << key;
        // A statement that has been stepped must be reset before the next round can bind a new key
        // to it.
        sqlite3_reset(query);
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
}

TEST_F(PrefsStoreTest, RowsItCannotHoldAreSkippedWithAWarning) {
    ASSERT_NE(store, nullptr);
    store->setInt("good", 1);
    store.reset();

    // Another tool wrote a blob and an integer wider than int into the file.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The insert names no columns, so it relies on prefs having exactly key and value, in that
    // order. 1099511627776 is 2^40, far above the int maximum of 2^31 - 1.
    ASSERT_EQ(sqlite3_exec(db, "INSERT INTO prefs VALUES ('blob', x'0102'), ('wide', 1099511627776)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    // Starts capturing before the reopen, because the rows are judged during open: one warning for
    // each of the two bad rows.
    LogCapture log;
    reopen();
    expectHolds(*store, {"good", 1});
    EXPECT_FALSE(store->has("blob"));
    EXPECT_FALSE(store->has("wide"));
    EXPECT_EQ(log.count(LogLevel::Warning), 2);
    // Such a key can be set again normally.
    store->setInt("wide", 2);
    reopen();
    expectHolds(*store, {"wide", 2});
}

TEST_F(PrefsStoreTest, OpenCreatesMissingParentDirectories) {
    const auto nested = dir / "a" / "b" / "c" / "prefs.db";
    auto nestedStore = PrefsStore::open(nested);
    ASSERT_NE(nestedStore, nullptr);
    nestedStore->setInt("x", 1);
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
}

TEST(PrefsStoreOpen, UnusableFilesGiveNullAndALoggedError) {
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas below capture nothing; root is
        // passed in instead.
        void (*prepare)(const std::filesystem::path& root);
        const char* file;
    };
    const Case cases[] = {
        {"parent is a regular file", [](const auto& root) { std::ofstream(root / "plain") << "x"; }, "plain/prefs.db"},
        {"path is a directory", [](const auto& root) { std::filesystem::create_directory(root / "dir"); }, "dir"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new directory and a new log for each case keep the error count at exactly one per
        // failed open.
        TempDir root;
        c.prepare(root.path());
        LogCapture log;
        EXPECT_EQ(PrefsStore::open(root / c.file), nullptr);
        EXPECT_EQ(log.count(LogLevel::Error), 1);
        // Nothing there is a damaged store to be moved aside.
        for (const auto& entry : std::filesystem::directory_iterator(root.path()))
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    }
}

} // namespace
