#pragma once
// The player values are 32-bit integers that a hand-edited store can set to
// anything, so sums on them wrap like 32-bit integers instead of overflowing,
// which C++ leaves undefined. One rule for all of them: cash, rockets, the
// level and player numbers, the profile's counters.

#include <cstdint>

constexpr int wrappingAdd(int value, int amount) {
    return static_cast<int>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(amount));
}
