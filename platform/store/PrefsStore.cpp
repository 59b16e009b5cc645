#include "platform/store/PrefsStore.h"

#include "platform/core/Log.h"

#include <sqlite3.h>

#include <limits>
#include <string>
#include <system_error>
#include <utility>

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value in the
// storage class it was bound with: INTEGER, REAL or TEXT. The type of a key is
// read back from there, nothing else records it.
constexpr const char* schemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr const char* upsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
constexpr const char* deleteOneSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* deleteEverySql = "DELETE FROM prefs";
constexpr const char* selectAllSql = "SELECT key, value FROM prefs";

// Another process holding the write lock (a second copy of the game) makes a
// set wait this long before it gives up and logs.
constexpr int busyTimeoutMs = 2000;

// A string_view may carry a null data pointer, which SQLite would bind as NULL.
const char* textOf(std::string_view text) { return text.data() ? text.data() : ""; }

std::string errorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, textOf(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

} // namespace

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file) {
    const std::string where = "PrefsStore: cannot open \"" + file.string() + "\": ";
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) {
            Log::error(where + error.message());
            return nullptr;
        }
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::error(where + errorText(db));
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns the handle and closes it on every early return.
    std::unique_ptr<PrefsStore> store(new PrefsStore(file, db));

    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) {
        Log::error(where + "the file is read-only");
        return nullptr;
    }

    // WAL: a commit appends to the log and never rewrites pages in place, so a
    // process killed mid-write leaves at worst an unfinished frame that the next
    // open ignores. synchronous=NORMAL: a commit is in the OS once the call
    // returns, which is all a killed process needs; only an OS crash or power
    // cut can lose the last few commits, and never corrupts the file. FULL would
    // add an fsync to every set, a stall of milliseconds inside the frame loop.
    sqlite3_stmt* journal = nullptr;
    bool walOn = false;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &journal, nullptr) == SQLITE_OK &&
        sqlite3_step(journal) == SQLITE_ROW) {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal, 0));
        walOn = mode && sqlite3_stricmp(mode, "wal") == 0;
    }
    sqlite3_finalize(journal);
    if (!walOn) {
        Log::error(where + "cannot switch to write-ahead logging: " + errorText(db));
        return nullptr;
    }
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, schemaSql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        Log::error(where + errorText(db));
        return nullptr;
    }
    if (!store->prepareStatements() || !store->loadCache()) {
        Log::error(where + errorText(db));
        return nullptr;
    }
    return store;
}

PrefsStore::PrefsStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PrefsStore::~PrefsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    sqlite3_finalize(deleteEvery_);
    if (sqlite3_close(db_) != SQLITE_OK) Log::error("PrefsStore: closing \"" + file_.string() + "\" failed: " + errorText(db_));
}

bool PrefsStore::prepareStatements() {
    return sqlite3_prepare_v3(db_, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, deleteOneSql, -1, SQLITE_PREPARE_PERSISTENT, &deleteOne_, nullptr) == SQLITE_OK &&
           sqlite3_prepare_v3(db_, deleteEverySql, -1, SQLITE_PREPARE_PERSISTENT, &deleteEvery_, nullptr) == SQLITE_OK;
}

bool PrefsStore::loadCache() {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db_, selectAllSql, -1, &select, nullptr) != SQLITE_OK) return false;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(select, 1);
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                Log::warning("PrefsStore: ignoring \"" + key + "\": integer out of range");
                continue;
            }
            cache_.emplace(std::move(key), static_cast<int>(value));
            break;
        }
        case SQLITE_FLOAT:
            cache_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 1)));
            break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            cache_.emplace(std::move(key),
                           std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        case SQLITE_NULL:
            // SQLite turns a bound NaN into NULL; NULL is only ever written that way.
            cache_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
            break;
        default:
            Log::warning("PrefsStore: ignoring \"" + key + "\": value of unknown type");
            break;
        }
    }
    sqlite3_finalize(select);
    return result == SQLITE_DONE;
}

int PrefsStore::getInt(std::string_view key, int defaultValue) const {
    const int* value = find<int>(key);
    return value ? *value : defaultValue;
}

float PrefsStore::getFloat(std::string_view key, float defaultValue) const {
    const float* value = find<float>(key);
    return value ? *value : defaultValue;
}

std::string PrefsStore::getString(std::string_view key, std::string_view defaultValue) const {
    const std::string* value = find<std::string>(key);
    return value ? *value : std::string(defaultValue);
}

void PrefsStore::setInt(std::string_view key, int value) { set(key, value); }
void PrefsStore::setFloat(std::string_view key, float value) { set(key, value); }
void PrefsStore::setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

bool PrefsStore::has(std::string_view key) const { return cache_.find(key) != cache_.end(); }

void PrefsStore::set(std::string_view key, Value value) {
    int bound = bindText(upsert_, 1, key);
    if (bound == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            bound = sqlite3_bind_int(upsert_, 2, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            bound = sqlite3_bind_double(upsert_, 2, static_cast<double>(*f));
        } else {
            bound = bindText(upsert_, 2, std::get<std::string>(value));
        }
    }
    // One statement outside any transaction: SQLite commits it on its own.
    // The cache takes the value even when the commit fails (disk full): the rest
    // of the run sees what the game set, and the failure is in the log.
    commit(upsert_, bound, "writing", key);
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second = std::move(value);
    } else {
        cache_.emplace(std::string(key), std::move(value));
    }
}

void PrefsStore::deleteKey(std::string_view key) {
    commit(deleteOne_, bindText(deleteOne_, 1, key), "deleting", key);
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
}

void PrefsStore::deleteAll() {
    commit(deleteEvery_, SQLITE_OK, "deleting all keys", {});
    cache_.clear();
}

bool PrefsStore::commit(sqlite3_stmt* statement, int bound, std::string_view what, std::string_view key) {
    const int result = bound == SQLITE_OK ? sqlite3_step(statement) : bound;
    const bool done = result == SQLITE_DONE;
    if (!done) {
        std::string line = "PrefsStore: " + std::string(what);
        if (statement != deleteEvery_) line += " \"" + std::string(key) + "\"";
        Log::error(line + " failed: " + sqlite3_errmsg(db_) + " (code " + std::to_string(result) + ")");
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

} // namespace engine
