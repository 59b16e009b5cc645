#include "platform/store/PrefsStore.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace engine {

namespace {

// The value column has no declared type, so SQLite keeps each value in the
// storage class it was bound with: INTEGER, REAL or TEXT. The type of a key is
// read back from there, nothing else records it. SQLite keeps this text as
// written, so the check at open compares a file's schema with it as it stands.
constexpr const char* schemaSql = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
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

// Whether the last failure says the file's contents are wrong, as opposed to
// the file system refusing or another process holding a lock.
bool contentsAreBad(sqlite3* db) {
    const int code = db ? sqlite3_errcode(db) & 0xff : SQLITE_NOMEM;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT;
}

// The first column of every row of `sql`, or nullopt when it fails.
std::optional<std::vector<std::string>> textRows(sqlite3* db, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) return std::nullopt;
    std::vector<std::string> rows;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        rows.emplace_back(text ? text : "");
    }
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) return std::nullopt;
    return rows;
}

// What is wrong with the file's contents: empty for a sound store or a new
// file, nullopt when it could not be looked at (busy, I/O) for other reasons.
std::optional<std::string> damageIn(sqlite3* db, const std::filesystem::path& file) {
    const auto lookedAt = [db](const auto& rows) { return rows || contentsAreBad(db); };
    // SQLite writes whole pages only, so any other length is a file cut off
    // (the one case a page-by-page check can miss: the end of the last page).
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    if (error) return std::nullopt;
    const auto pageSize = textRows(db, "PRAGMA page_size");
    if (!lookedAt(pageSize)) return std::nullopt;
    if (!pageSize || pageSize->size() != 1) return errorText(db);
    const auto page = std::strtoull(pageSize->front().c_str(), nullptr, 10);
    if (size > 0 && (page == 0 || size % page != 0)) {
        return "cut off: " + std::to_string(size) + " bytes is not a whole number of pages";
    }
    // quick_check reads every page and checks its structure; it skips only the
    // slow index-against-table comparison, and the table has no index.
    const auto check = textRows(db, "PRAGMA quick_check(1)");
    if (!lookedAt(check)) return std::nullopt;
    if (!check) return errorText(db);
    if (check->size() != 1 || check->front() != "ok") return check->empty() ? "failed its check" : check->front();

    const auto schema = textRows(db, "SELECT sql FROM sqlite_schema");
    if (!lookedAt(schema)) return std::nullopt;
    if (!schema) return errorText(db);
    if (schema->empty()) return ""; // a new file: the table is made after the check
    if (schema->size() != 1 || schema->front() != schemaSql) return "not a settings store of this game";
    return "";
}

// The header fields SQLite cannot work with, read before SQLite is given the
// file: an unknown write version lets every read through but refuses every
// write, an unknown read version or schema format refuses even reads. Empty
// when the header is fine, or too short or not SQLite's (the checks after
// this judge those).
std::string headerDamage(const std::filesystem::path& file) {
    // Non-blocking: a FIFO in the store's place must not hang the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return "";
    unsigned char header[100];
    struct stat info {};
    const bool whole = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
        ::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header);
    ::close(fd);
    if (!whole || std::memcmp(header, "SQLite format 3", 16) != 0) return "";
    const auto version = [](unsigned char v) { return v == 1 || v == 2; }; // 1 rollback journal, 2 write-ahead log
    if (!version(header[18]))
        return "its header asks for an unknown writer (version " + std::to_string(header[18]) + ")";
    if (!version(header[19]))
        return "its header asks for an unknown reader (version " + std::to_string(header[19]) + ")";
    const std::uint32_t schemaFormat =
        std::uint32_t{header[44]} << 24 | std::uint32_t{header[45]} << 16 | std::uint32_t{header[46]} << 8 | header[47];
    if (schemaFormat > 4) return "unknown schema format " + std::to_string(schemaFormat);
    return "";
}

// A damaged store is moved aside with its log and index, which belong to it alone.
constexpr std::string_view storeCompanions[] = {"-wal", "-shm"};

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, textOf(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Each value in the storage class the cache reads it back as.
template <typename Value>
int bindValue(sqlite3_stmt* statement, int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value)) return sqlite3_bind_int(statement, index, *i);
    if (const float* f = std::get_if<float>(&value))
        return sqlite3_bind_double(statement, index, static_cast<double>(*f));
    return bindText(statement, index, std::get<std::string>(value));
}

} // namespace

std::unique_ptr<PrefsStore> PrefsStore::open(const std::filesystem::path& file) {
    Attempt attempt = tryOpen(file);
    if (!attempt.damaged) {
        if (!attempt.store) Log::error("PrefsStore: cannot open \"{}\": {}", file.string(), attempt.why);
        return std::move(attempt.store);
    }
    // The player's settings are gone either way; keeping the file lets them
    // (or a support request) look at it, and the game starts again.
    const auto kept = DataDirectory::moveAside(file, storeCompanions);
    if (!kept) {
        Log::error("PrefsStore: \"{}\" is damaged ({}) and cannot be moved aside", file.string(), attempt.why);
        return nullptr;
    }
    Attempt fresh = tryOpen(file);
    if (!fresh.store) {
        Log::error("PrefsStore: cannot create a fresh store in place of the damaged \"{}\" (kept as \"{}\"): {}",
                   file.string(), kept->string(), fresh.why);
        return nullptr;
    }
    const std::size_t carried = attempt.salvaged.size();
    fresh.store->carryOver(std::move(attempt.salvaged));
    Log::warning("PrefsStore: \"{}\" was damaged ({}); kept it as \"{}\" and started with fresh settings{}",
                 file.string(), attempt.why, kept->string(),
                 carried > 0 ? fmt::format(", keeping the {} value(s) it still held", carried) : std::string());
    return std::move(fresh.store);
}

PrefsStore::Attempt PrefsStore::tryOpen(const std::filesystem::path& file) {
    Attempt attempt;
    const auto fail = [&](std::string why, bool damaged = false, bool salvage = false) {
        // Values are carried into the replacement only from a file whose
        // pages all passed the check: one SQLite refuses for its header alone.
        // A damaged page or a cut-off file can give wrong values, not just fewer.
        if (salvage && attempt.store) readRows(attempt.store->db_, attempt.salvaged);
        attempt.store.reset();
        attempt.why = std::move(why);
        attempt.damaged = damaged;
        return std::move(attempt);
    };
    if (file.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error) return fail(error.message());
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string why = errorText(db);
        sqlite3_close(db);
        return fail(why);
    }
    // From here the store owns the handle and closes it on every early return.
    attempt.store.reset(new PrefsStore(file, db));
    const auto failHere = [&] { return fail(errorText(db), contentsAreBad(db)); };

    sqlite3_busy_timeout(db, busyTimeoutMs);
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
    // The file is checked before anything is written to it, and until it is
    // known to be sound, closing it must neither copy its log into it nor
    // delete the log: a damaged store is kept exactly as it was found.
    int persistWal = 1;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);
    std::string header = headerDamage(file);
    const auto damage = damageIn(db, file);
    if (!damage) return header.empty() ? failHere() : fail(std::move(header), true);
    if (!damage->empty()) return fail(header.empty() ? *damage : std::move(header), true);
    if (!header.empty()) return fail(std::move(header), true, true);
    persistWal = 0;
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persistWal);

    // A new file takes small pages: the log grows by a page a write, and the
    // store holds a few hundred bytes of values.
    std::error_code sizeError;
    if (std::filesystem::file_size(file, sizeError) == 0 && !sizeError &&
        sqlite3_exec(db, "PRAGMA page_size=1024", nullptr, nullptr, nullptr) != SQLITE_OK)
        return failHere();

    // WAL: a commit appends to the log and never rewrites pages in place, so a
    // process killed mid-write leaves at worst an unfinished frame that the next
    // open ignores. synchronous=NORMAL: a commit is in the OS once the call
    // returns, which is all a killed process needs; only an OS crash or power
    // cut can lose the last few commits, and never corrupts the file. FULL would
    // add an fsync to every set, a stall of milliseconds inside the frame loop.
    const auto mode = textRows(db, "PRAGMA journal_mode=WAL");
    if (!mode || mode->size() != 1 || sqlite3_stricmp(mode->front().c_str(), "wal") != 0) {
        if (contentsAreBad(db)) return failHere();
        return fail("cannot switch to write-ahead logging: " + errorText(db));
    }
    if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) return failHere();
    // The log is folded back into the file once it holds the budget and cut
    // back to it afterwards (left alone, it grew to 4 MB and filled small
    // disks), and whatever an earlier run left in it is folded back now, at
    // no wait: a copy of the game still reading keeps its part for later.
    const auto page = textRows(db, "PRAGMA page_size");
    const int pageBytes = page && page->size() == 1 ? std::atoi(page->front().c_str()) : 4096;
    const int foldPages = std::max(4, journalBudgetBytes / std::max(pageBytes, 512));
    const std::string bounds = "PRAGMA wal_autocheckpoint=" + std::to_string(foldPages) +
        "; PRAGMA journal_size_limit=" + std::to_string(journalBudgetBytes);
    if (sqlite3_exec(db, bounds.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return failHere();
    if (sqlite3_wal_checkpoint_v2(db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) != SQLITE_OK)
        Log::warning("PrefsStore: the log of \"{}\" cannot be folded back yet: {}", file.string(), errorText(db));
    const auto tables = textRows(db, "SELECT name FROM sqlite_schema");
    if (!tables) return failHere();
    if (tables->empty() && sqlite3_exec(db, schemaSql, nullptr, nullptr, nullptr) != SQLITE_OK) return failHere();
    if (!attempt.store->prepareStatements() || !readRows(db, attempt.store->cache_)) return failHere();
    return attempt;
}

PrefsStore::PrefsStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

PrefsStore::~PrefsStore() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(deleteOne_);
    sqlite3_finalize(deleteEvery_);
    if (sqlite3_close(db_) != SQLITE_OK)
        Log::error("PrefsStore: closing \"{}\" failed: {}", file_.string(), errorText(db_));
}

bool PrefsStore::prepareStatements() {
    return sqlite3_prepare_v3(db_, upsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, deleteOneSql, -1, SQLITE_PREPARE_PERSISTENT, &deleteOne_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(db_, deleteEverySql, -1, SQLITE_PREPARE_PERSISTENT, &deleteEvery_, nullptr) == SQLITE_OK;
}

bool PrefsStore::readRows(sqlite3* db, Cache& into) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, selectAllSql, -1, &select, nullptr) != SQLITE_OK) return false;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(select)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 0)));
        switch (sqlite3_column_type(select, 1)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(select, 1);
            if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
                Log::warning("PrefsStore: ignoring \"{}\": integer out of range", key);
                continue;
            }
            into.emplace(std::move(key), static_cast<int>(value));
            break;
        }
        case SQLITE_FLOAT: into.emplace(std::move(key), static_cast<float>(sqlite3_column_double(select, 1))); break;
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
            into.emplace(std::move(key),
                         std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select, 1))));
            break;
        }
        case SQLITE_NULL:
            // SQLite turns a bound NaN into NULL; NULL is only ever written that way.
            into.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
            break;
        default: Log::warning("PrefsStore: ignoring \"{}\": value of unknown type", key); break;
        }
    }
    sqlite3_finalize(select);
    return result == SQLITE_DONE;
}

void PrefsStore::carryOver(Cache values) {
    if (values.empty()) return;
    sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
    bool written = true;
    for (auto& [key, value] : values) {
        int bound = bindText(upsert_, 1, key);
        if (bound == SQLITE_OK) bound = bindValue(upsert_, 2, value);
        written = commit(upsert_, bound, "keeping", key) && written;
        cache_.insert_or_assign(key, std::move(value));
    }
    if (!written || sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        Log::error(
            "PrefsStore: the values kept from the damaged store could not be written: {}; they hold for this run only",
            errorText(db_));
    }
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
    if (bound == SQLITE_OK) bound = bindValue(upsert_, 2, value);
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
        Log::error("{} failed: {} (code {})", line, sqlite3_errmsg(db_), result);
        if (writeFailed_) writeFailed_(sqlite3_errmsg(db_));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (done) DataDirectory::saved();
    return done;
}

} // namespace engine
