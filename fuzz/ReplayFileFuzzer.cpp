// The replay reader on any bytes, as they come and with their checksum made
// right (so the mutations reach the checks behind it). The layout has one
// spelling of each run, so a file it accepts must be exactly what the writer
// makes of what it read.
#include "app/ReplayFile.h"
#include "fuzz/FuzzCheck.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void check(std::span<const uint8_t> bytes) {
    // The seeds are recorded as version "1"; other versions end at the version check.
    const replay_file::Decoded decoded = replay_file::decode(bytes, "1");
    fuzzCheck(decoded.replay.has_value() == decoded.error.empty(), "a refusal says why, an acceptance says nothing");
    if (!decoded.replay) return;
    fuzzCheck(decoded.replay->events.size() <= replay_file::maxEvents, "the event count is bounded");
    const std::vector<uint8_t> written = replay_file::encode(*decoded.replay);
    fuzzCheck(std::equal(written.begin(), written.end(), bytes.begin(), bytes.end()), "a rewrite gives the same bytes");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    check(std::span<const uint8_t>(data, size));
    if (size < 8) return 0;
    std::vector<uint8_t> sealed(data, data + size);
    const std::uint64_t sum = replay_file::checksum(std::span(sealed).first(size - 8));
    for (int i = 0; i < 8; ++i) sealed[size - 8 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(sum >> (8 * i));
    check(sealed);
    return 0;
}
