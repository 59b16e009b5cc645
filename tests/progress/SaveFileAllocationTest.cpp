// A corrupt length must be refused before anything is allocated for it. Results
// alone cannot show that (a reader that first allocates 8 GB and then finds the
// input short still returns no data), so this file replaces the global operator
// new of the test program with one that, while a probe is active, records the
// largest request and refuses any above the probe's limit.

#include "game/progress/SaveFileFormat.h"

#include "tests/progress/SaveTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <limits>
#include <new>

namespace {

std::atomic<bool> probing{false};
std::atomic<std::size_t> probeLimit{0};
std::atomic<std::size_t> largestRequest{0};

void* allocate(std::size_t size) {
    if (probing.load(std::memory_order_relaxed)) {
        std::size_t seen = largestRequest.load(std::memory_order_relaxed);
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
        }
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
        probeLimit = limit;
        probing = true;
    }
    ~AllocationProbe() { probing = false; }
    std::size_t largest() const { return largestRequest; }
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
            std::copy(c.replacement.begin(), c.replacement.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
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
