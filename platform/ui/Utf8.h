#pragma once

#include <cstddef>

namespace engine {

// Length in bytes of the UTF-8 sequence that starts with `lead`, so text shown
// a letter at a time never stops half-way through a letter.
constexpr std::size_t utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

} // namespace engine
