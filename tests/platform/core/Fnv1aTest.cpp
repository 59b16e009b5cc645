// The fingerprint matches the published FNV-1a test values: replay files
// written before carry checksums made by it, and must still read back.

#include "platform/core/Fnv1a.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>

namespace {

std::uint64_t fingerprint(std::string_view text) {
    engine::Fnv1a hash;
    hash.add(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return hash.value();
}

TEST(Fnv1a, MatchesThePublishedValues) {
    struct Case {
        std::string_view text;
        std::uint64_t hash;
    };
    for (const Case& c :
         {Case{"", 0xcbf29ce484222325ull}, Case{"a", 0xaf63dc4c8601ec8cull}, Case{"foobar", 0x85944171f73967e8ull}})
        EXPECT_EQ(fingerprint(c.text), c.hash) << '"' << c.text << '"';
}

TEST(Fnv1a, ANumberGoesInLowestByteFirst) {
    engine::Fnv1a number;
    number.addLittleEndian(0x0102030405060708ull);
    EXPECT_EQ(number.value(), fingerprint("\x08\x07\x06\x05\x04\x03\x02\x01"));
}

} // namespace
