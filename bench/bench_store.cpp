// Cost of the store's hot paths: one committed set, a cached get, and an
// atomic rewrite of a small save file.

#include "platform/store/DataDirectory.h"
#include "platform/store/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Owns a fresh directory under /tmp and deletes it with its contents at the end of the scope. The
// benchmarks declare it before the store, so the store is destroyed first and its file is closed
// by the time the directory goes.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = "/tmp/brasmoor-bench-store-XXXXXX";
        // mkdtemp replaces the X's in the string's own buffer and creates the directory. On
        // failure it returns null and path_ stays empty, which openStore checks.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~ScratchDirectory() {
        // With an error code remove_all reports failure without throwing a filesystem error, which
        // must not leave a destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Returns null when either the directory or the store could not be made. The run is then already
// marked as skipped, and the caller has to return before its loop.
std::unique_ptr<engine::PrefsStore> openStore(benchmark::State& state, const ScratchDirectory& dir) {
    auto store = dir.path().empty() ? nullptr : engine::PrefsStore::open(dir.path() / "prefs.db");
    if (!store) state.SkipWithError("cannot open the store");
    return store;
}

void BM_PrefsStoreSetInt(benchmark::State& state) {
    ScratchDirectory dir;
    auto store = openStore(state, dir);
    if (!store) return;
    int value = 0;
    for (auto _ : state) store->setInt("coins", ++value);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsStoreSetInt);

// Every iteration stores a different value: SQLite commits a set that
// changes nothing without writing a page, which would measure nothing.
void BM_PrefsStoreSetString(benchmark::State& state) {
    ScratchDirectory dir;
    auto store = openStore(state, dir);
    if (!store) return;
    std::string value(static_cast<std::size_t>(state.range(0)), 'v');
    for (auto _ : state) {
        // Only the first character changes, so the length stays as asked: the initial 'v' becomes
        // 'a', then 'b', then 'a' again.
        value[0] = value[0] == 'a' ? 'b' : 'a';
        store->setString("ID_2", value);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsStoreSetString)->Arg(32)->Arg(4096);

// The same value again (a HUD writing back what it read): no page is written.
void BM_PrefsStoreSetIntUnchanged(benchmark::State& state) {
    ScratchDirectory dir;
    auto store = openStore(state, dir);
    if (!store) return;
    // The first iteration does store 100; from the second on the value is unchanged.
    for (auto _ : state) store->setInt("coins", 100);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsStoreSetIntUnchanged);

// With a realistic number of keys in the cache: every key the game uses.
void BM_PrefsStoreGetIntCached(benchmark::State& state) {
    ScratchDirectory dir;
    auto store = openStore(state, dir);
    if (!store) return;
    for (const char* key : {"coins", "PlayerIndex", "CurrentLevel", "SeekerRockets", "Tutorial", "Complete"}) {
        store->setInt(key, 1);
    }
    // Together with the six above, 21 keys.
    for (int i = 0; i < 15; ++i) store->setString("ID_" + std::to_string(i), "ca-app-pub-id");
    for (auto _ : state) benchmark::DoNotOptimize(store->getInt("CurrentLevel"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsStoreGetIntCached);

void BM_PrefsStoreGetStringCached(benchmark::State& state) {
    ScratchDirectory dir;
    auto store = openStore(state, dir);
    if (!store) return;
    store->setString("ID_2", "ca-app-pub-0000000000000000/0000000000");
    for (auto _ : state) benchmark::DoNotOptimize(store->getString("ID_2"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PrefsStoreGetStringCached);

void BM_PrefsStoreOpen(benchmark::State& state) {
    ScratchDirectory dir;
    // The store lives only as long as this if statement, so it is closed before the loop opens the
    // same file again.
    if (auto store = openStore(state, dir)) {
        for (int i = 0; i < state.range(0); ++i) store->setInt("key" + std::to_string(i), i);
    } else {
        return;
    }
    // The opened store is a temporary, so each iteration pays for closing it as well as for
    // opening it.
    for (auto _ : state) benchmark::DoNotOptimize(engine::PrefsStore::open(dir.path() / "prefs.db"));
}
BENCHMARK(BM_PrefsStoreOpen)->Arg(20)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_WriteFileAtomic(benchmark::State& state) {
    ScratchDirectory dir;
    const std::vector<std::uint8_t> bytes(static_cast<std::size_t>(state.range(0)), 0x42);
    for (auto _ : state) {
        // The path is the same each time, so from the second iteration on an existing file is
        // replaced.
        if (!engine::DataDirectory::writeFileAtomic(dir.path() / "LevelData.dat", bytes)) {
            state.SkipWithError("write failed");
            // SkipWithError does not leave the loop by itself.
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WriteFileAtomic)->Arg(512)->Arg(64 * 1024)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
