// A corrupt length must be refused before anything is allocated for it, and a
// save is written into one buffer of its final size. Results alone cannot show
// either (a reader that first allocates 8 GB and then finds the input short
// still returns no data; a writer that grows its buffer byte by byte writes the
// same bytes), so this file replaces the global operator new of the test
// program with one that, while a probe is active, counts the requests, records
// the largest and refuses any above the probe's limit.

#include "game/progress/SaveFileFormat.h"

#include "tests/game/progress/SaveTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<bool> probing{false};
std::atomic<std::size_t> probeLimit{0};
std::atomic<std::size_t> largestRequest{0};
std::atomic<std::size_t> requests{0};

void* allocate(std::size_t size) {
    if (probing.load(std::memory_order_relaxed)) {
        ++requests;
        std::size_t seen = largestRequest.load(std::memory_order_relaxed);
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {}
        if (size > probeLimit.load(std::memory_order_relaxed)) throw std::bad_alloc();
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Active for one scope; allocations above limit bytes fail while it lives.
class AllocationProbe {
public:
    explicit AllocationProbe(std::size_t limit) {
        largestRequest = 0;
        requests = 0;
        probeLimit = limit;
        probing = true;
    }
    ~AllocationProbe() { probing = false; }
    std::size_t largest() const { return largestRequest; }
    std::size_t count() const { return requests; }
};

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// The non-throwing forms too (the standard library's temporary buffers use
// them): left to the runtime, they would hand out memory that the replaced
// delete above then gives to free, which the sanitizer reports as a mismatch.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

using savetest::Bytes;
using savetest::putInt32;

TEST(SaveFileFormat, CorruptLengthsAllocateNoMoreThanTheInputHolds) {
    auto stars = std::make_shared<LevelData::StarArray>(100, 3);
    auto flags = std::make_shared<LevelData::FlagArray>(100, true);
    const Bytes level = SaveFileFormat::encode(LevelData(stars, 0, flags, false), "Lib");
    const Bytes player = SaveFileFormat::encode(PlayerData(3, 40, 10, 50.0f), "Lib");
    const std::size_t starsLength = 115 + 3 + 5;
    const std::size_t levelsLength = 125 + 3 + 4 * 100 + 5;

    struct Case {
        const char* what;
        const Bytes* file;
        std::size_t offset;
        Bytes replacement;
    };
    const Case cases[] = {
        {"stars length int32 max", &level, starsLength, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"stars length 2^28", &level, starsLength, {0x00, 0x00, 0x00, 0x10}},
        {"stars length negative", &level, starsLength, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"levels length int32 max", &level, levelsLength, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"levels length 2^28", &level, levelsLength, {0x00, 0x00, 0x00, 0x10}},
        {"library name int32 max", &player, 22, {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {"class name 2^28", &player, 31, {0x80, 0x80, 0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        Bytes bytes = *c.file;
        if (c.replacement.size() == 4) {
            std::copy(c.replacement.begin(), c.replacement.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
        } else {
            // A longer string prefix in place of the one-byte one.
            bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
            bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(c.offset), c.replacement.begin(),
                         c.replacement.end());
        }
        std::optional<SaveFileFormat::Decoded> decoded;
        std::size_t largest = 0;
        {
            AllocationProbe probe(bytes.size() + 1024);
            EXPECT_NO_THROW(decoded = SaveFileFormat::decode(bytes)) << c.what;
            largest = probe.largest();
        }
        EXPECT_FALSE(decoded.has_value()) << c.what;
        EXPECT_LE(largest, bytes.size() + 1024) << c.what;
    }

    // The probe sees the reader's real allocations: a valid file's arrays.
    AllocationProbe probe(level.size() + 1024);
    EXPECT_TRUE(SaveFileFormat::decode(level).has_value());
    EXPECT_GE(probe.largest(), 400u);
}

TEST(SaveFileFormat, EncodingAllocatesOnceAtTheFileSize) {
    const auto levels = [](std::size_t count) {
        return LevelData(std::make_shared<LevelData::StarArray>(count, 2), 7,
                         std::make_shared<LevelData::FlagArray>(count, true), true);
    };
    const std::string longName(300, 'L'); // a two-byte length prefix
    struct Case {
        const char* what;
        SaveFileFormat::Record record;
        std::string_view library;
    };
    const Case cases[] = {
        {"20 levels", levels(20), SaveFileFormat::defaultLibraryName},
        {"no levels", levels(0), SaveFileFormat::defaultLibraryName},
        {"absent arrays", LevelData(nullptr, 3, nullptr, false), SaveFileFormat::defaultLibraryName},
        {"stars only", LevelData(std::make_shared<LevelData::StarArray>(5, 1), 0, nullptr, false), "Lib"},
        {"levels only", LevelData(nullptr, 0, std::make_shared<LevelData::FlagArray>(5, true), false), "Lib"},
        {"100000 levels", levels(100000), SaveFileFormat::defaultLibraryName},
        {"long library name", levels(20), longName},
        {"empty library name", levels(20), ""},
        {"player", PlayerData(3, 40, 10, 50.0f), SaveFileFormat::defaultLibraryName},
        {"player, long library name", PlayerData(3, 40, 10, 50.0f), longName},
    };
    for (const Case& c : cases) {
        Bytes bytes;
        std::size_t count = 0;
        std::size_t largest = 0;
        {
            AllocationProbe probe(std::numeric_limits<std::size_t>::max());
            bytes = SaveFileFormat::encode(c.record, c.library);
            count = probe.count();
            largest = probe.largest();
        }
        EXPECT_EQ(count, 1u) << c.what;
        EXPECT_EQ(largest, bytes.size()) << c.what;
        EXPECT_EQ(bytes.capacity(), bytes.size()) << c.what;
        // Still the file it always was.
        const auto decoded = SaveFileFormat::decode(bytes);
        ASSERT_TRUE(decoded.has_value()) << c.what;
        EXPECT_EQ(decoded->libraryName, c.library) << c.what;
        EXPECT_EQ(SaveFileFormat::encode(decoded->record, decoded->libraryName), bytes) << c.what;
    }
}
