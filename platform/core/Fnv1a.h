#pragma once
// FNV-1a, 64 bits: a quick fingerprint of bytes, for a replay file's checksum
// and a level's state digest. Cheap and well spread, but not meant to stand
// against someone choosing the bytes.

#include <cstdint>
#include <span>

namespace engine {

class Fnv1a {
public:
    void add(std::uint8_t byte) { hash_ = (hash_ ^ byte) * prime; }
    void add(std::span<const std::uint8_t> bytes) {
        for (std::uint8_t byte : bytes) add(byte);
    }
    // The eight bytes of `value`, lowest first, so the digest is the same on
    // every machine.
    void addLittleEndian(std::uint64_t value) {
        for (int i = 0; i < 8; ++i) add(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::uint64_t value() const { return hash_; }

private:
    static constexpr std::uint64_t prime = 1099511628211ull;
    std::uint64_t hash_ = 14695981039346656037ull;
};

} // namespace engine
