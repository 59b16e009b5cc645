// The settings store on any bytes in its file, then any run of typed writes,
// deletes and restarts. Whatever the file held, the game must get a store;
// every value it then sets reads back with its type, in the run and after a
// restart, and a deleted key stays gone.
//
// Input: a 16-bit length, that many bytes of file ("" leaves no file), then
// operations: a code byte, a key (length byte + bytes) and the value.
#include "fuzz/FuzzCheck.h"
#include "platform/core/Log.h"
#include "platform/store/PrefsStore.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace {

using Value = std::variant<int, float, std::string>;

const std::filesystem::path& directory() {
    static const std::filesystem::path dir = [] {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {}); // a damaged file is logged every run
        const char* shm = "/dev/shm";
        std::string pattern =
            (std::filesystem::exists(shm) ? std::filesystem::path(shm) : std::filesystem::temp_directory_path()) /
            "brasmoor-fuzz-prefs-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        static const std::string made = pattern;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(made, ignored);
        });
        return std::filesystem::path(pattern);
    }();
    return dir;
}

class Input {
public:
    Input(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int i = 0; i < 4; ++i) w |= std::uint32_t{byte()} << (8 * i);
        return w;
    }
    std::string text(std::size_t most) {
        const std::size_t n = std::min<std::size_t>(byte() % (most + 1), size_ - std::min(at_, size_));
        std::string s(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return s;
    }

private:
    const uint8_t* data_;
    std::size_t size_, at_ = 0;
};

bool same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(g) || (std::isnan(*f) && std::isnan(g));
    }
    return a == b;
}

// The value and its type, as the game reads them: a key holds one type, and
// read as another it gives the caller's default.
std::optional<Value> read(const engine::PrefsStore& store, const std::string& key) {
    if (!store.has(key)) return std::nullopt;
    if (store.getInt(key, 7) == store.getInt(key, 8)) return Value(store.getInt(key));
    const float f = store.getFloat(key, 7.5f), g = store.getFloat(key, 8.5f);
    if (std::bit_cast<std::uint32_t>(f) == std::bit_cast<std::uint32_t>(g) || (std::isnan(f) && std::isnan(g)))
        return Value(f);
    if (store.getString(key, "a") == store.getString(key, "b")) return Value(store.getString(key));
    fuzzCheck(false, "a key the store has reads as one of the three types");
    return std::nullopt;
}

void checkAgainst(const engine::PrefsStore& store, const std::map<std::string, std::optional<Value>>& model,
                  const char* when) {
    for (const auto& [key, expected] : model) {
        const auto got = read(store, key);
        if (!expected) fuzzCheck(!got, when);
        else fuzzCheck(got && same(*got, *expected), when);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const auto& dir = directory();
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove_all(entry.path(), ignored);
    const auto file = dir / "prefs.sqlite";

    Input in(data, size);
    const std::size_t fileSize = std::size_t{in.byte()} | std::size_t{in.byte()} << 8;
    std::string bytes;
    for (std::size_t i = 0; i < fileSize && !in.empty(); ++i) bytes += static_cast<char>(in.byte());
    if (!bytes.empty()) std::ofstream(file, std::ios::binary) << bytes;

    auto store = engine::PrefsStore::open(file);
    fuzzCheck(store != nullptr, "any file in the store's place still gives the game a store");

    std::map<std::string, std::optional<Value>> model;
    for (int op = 0; op < 64 && !in.empty(); ++op) {
        const std::uint8_t code = in.byte() % 6;
        const std::string key = in.text(12);
        switch (code) {
        case 0: {
            const int v = static_cast<int>(in.word());
            store->setInt(key, v);
            model[key] = Value(v);
            break;
        }
        case 1: {
            const float v = std::bit_cast<float>(in.word());
            store->setFloat(key, v);
            model[key] = Value(v);
            break;
        }
        case 2: {
            const std::string v = in.text(40);
            store->setString(key, v);
            model[key] = Value(v);
            break;
        }
        case 3:
            store->deleteKey(key);
            model[key] = std::nullopt;
            break;
        case 4:
            store->deleteAll();
            for (auto& [k, v] : model) v = std::nullopt;
            break;
        case 5:
            store.reset();
            store = engine::PrefsStore::open(file);
            fuzzCheck(store != nullptr, "a store of the game's own reopens");
            checkAgainst(*store, model, "what was set or deleted outlives a restart");
            break;
        }
        checkAgainst(*store, model, "what was set reads back with its type at once");
    }
    store.reset();
    store = engine::PrefsStore::open(file);
    fuzzCheck(store != nullptr, "a store of the game's own reopens");
    checkAgainst(*store, model, "what was set or deleted outlives a restart");
    return 0;
}
