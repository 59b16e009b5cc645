#pragma once
// The game's persistent key-value store of integers, floats and strings.
//
// Every value lives in one SQLite table and, for the run, in a cache in front
// of it: reads never touch the database, and every set is committed before it
// returns, so a value survives the process being killed right after the call.
// A key holds one type at a time; reading it as another type gives the
// caller's default. Main thread only, one store per file.
//
// Depends on SQLite and platform/core/Log.h.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
public:
    // Opens (or creates) the store file, creating its parent directories.
    // A file that is not a sound store of this game (damaged, cut off, another
    // schema, a header that refuses writes or names an unknown format) is
    // moved aside with its -wal and -shm (DataDirectory::moveAside) and a
    // fresh store takes its place, holding every value that could still be
    // read from the old one, with one logged warning. Returns nullptr, with a
    // logged error, only when no store can be made there (read-only or full
    // disk, a directory in the way, locked by another copy).
    //
    // The write-ahead log is folded back into the file every few writes and
    // kept short, so the store's own journal cannot fill a small disk.
    static std::unique_ptr<PrefsStore> open(const std::filesystem::path& file);

    // The write-ahead log's budget: folded back once it holds this much.
    static constexpr int journalBudgetBytes = 16 * 1024;

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const;

    void setInt(std::string_view key, int value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool has(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    const std::filesystem::path& file() const { return file_; }

    // Called with the reason each time a write or delete does not reach the
    // disk (the value still holds for the rest of the run); empty: none.
    using WriteFailureHook = std::function<void(const std::string& why)>;
    void onWriteFailure(WriteFailureHook hook) { writeFailed_ = std::move(hook); }

private:
    using Value = std::variant<int, float, std::string>;

    // Lets the cache be searched with a string_view without building a string.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // One try at opening the file as it is; `damaged` tells a file worth
    // replacing from a place where no store can be made.
    struct Attempt {
        std::unique_ptr<PrefsStore> store;
        bool damaged = false;
        std::string why;
        Cache salvaged; // what a damaged file still gave
    };
    static Attempt tryOpen(const std::filesystem::path& file);

    PrefsStore(std::filesystem::path file, sqlite3* db);

    bool prepareStatements();
    // Every row that can be read into `into`; false when the read stopped early.
    static bool readRows(sqlite3* db, Cache& into);
    // Writes the values kept from a damaged store, in one transaction.
    void carryOver(Cache values);
    void set(std::string_view key, Value value);
    // Runs one bound statement as its own transaction; logs and returns false on failure.
    bool commit(sqlite3_stmt* statement, int bound, std::string_view what, std::string_view key);

    template <typename T>
    const T* find(std::string_view key) const {
        auto it = cache_.find(key);
        return it == cache_.end() ? nullptr : std::get_if<T>(&it->second);
    }

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* deleteOne_ = nullptr;
    sqlite3_stmt* deleteEvery_ = nullptr;
    Cache cache_;
    WriteFailureHook writeFailed_;
};

} // namespace engine
