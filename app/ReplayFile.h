#pragma once
// The replay file: a small header (a magic line, the layout number, the
// game's version, the seed, the first scene and the run's frames), the input
// events in frame order, the digest of each level's end as recorded, and a
// checksum over all of it. Every size is bounded, so a damaged
// or hostile file costs little to refuse.

#include "content/InputTape.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct Replay {
    std::string version; // the game that recorded it
    std::uint64_t seed = 1;
    std::string scene;
    std::uint32_t frames = 0; // the run's length: a replay stops where the recording stopped
    content::InputTape events;
    std::vector<std::uint64_t> digests; // each level's end, in order: what a replay must reach

    friend bool operator==(const Replay&, const Replay&) = default;
};

namespace replay_file {

inline constexpr std::size_t maxEvents = 4'000'000;
inline constexpr std::size_t maxNameLength = 64; // version, scene and event names
inline constexpr std::size_t maxDigests = 100'000;
// The longest run the game records (the bot's hour at 60 fps): a replay
// claiming more frames is refused, so a damaged or hostile count cannot keep
// a playback running past what any real recording holds.
inline constexpr std::uint32_t maxFrames = 60 * 60 * 60;

std::vector<std::uint8_t> encode(const Replay& replay);
// The checksum the file ends with, over every byte before it.
std::uint64_t checksum(std::span<const std::uint8_t> bytes);

struct Decoded {
    std::optional<Replay> replay;
    std::string error; // why it was refused
};
// Refuses anything but a whole, undamaged file; one recorded by another
// version than `gameVersion` is refused too (its runs would not match).
Decoded decode(std::span<const std::uint8_t> bytes, std::string_view gameVersion);

// The same for files; the error names the file.
std::string save(const std::filesystem::path& file, const Replay& replay);
Decoded load(const std::filesystem::path& file, std::string_view gameVersion);

} // namespace replay_file
