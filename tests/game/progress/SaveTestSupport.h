/*
 * Moves whole files to and from byte vectors in binary mode and reads or overwrites 32-bit
 * integers inside such a vector.
 */
#pragma once
// Helpers shared by the save-file tests: little-endian byte patching of
// encoded files.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace savetest {

using Bytes = std::vector<uint8_t>;

// Works on the unsigned bit pattern, lowest byte first: -2 is stored as FE FF FF FF. The vector
// never grows; at() throws when the four bytes do not fit.
inline void putInt32(Bytes& bytes, std::size_t offset, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(bits >> (8 * i));
}

inline int32_t getInt32(const Bytes& bytes, std::size_t offset) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes.at(offset + i)) << (8 * i);
    return static_cast<int32_t>(bits);
}

inline void writeBytes(const std::filesystem::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty vector, just like an empty file.
inline Bytes readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace savetest
