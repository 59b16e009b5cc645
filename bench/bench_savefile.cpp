// Cost of encoding and decoding the save files, for level counts from a normal
// game (20) to far more than any release will have.

#include "game/progress/SaveFileFormat.h"

#include <benchmark/benchmark.h>

namespace {

// Every level gets 3 stars and a set flag, and both arrays have the same length, so the encoded
// size grows with the level count alone.
LevelData progress(std::size_t levels) {
    auto stars = std::make_shared<LevelData::StarArray>(levels, 3);
    auto flags = std::make_shared<LevelData::FlagArray>(levels, true);
    return LevelData(stars, 0, flags, false);
}

void EncodeLevelData(benchmark::State& state) {
    const LevelData data = progress(static_cast<std::size_t>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = SaveFileFormat::encode(data);
        // Summed over all iterations, since SetBytesProcessed wants the total and not the size of
        // one file.
        bytes += encoded.size();
        benchmark::DoNotOptimize(encoded.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(EncodeLevelData)->Arg(20)->Arg(1000)->Arg(100000);

void DecodeLevelData(benchmark::State& state) {
    // Encoded once, ahead of the loop, so the timing holds decoding alone.
    const auto encoded = SaveFileFormat::encode(progress(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        auto decoded = SaveFileFormat::decodeLevelData(encoded);
        benchmark::DoNotOptimize(decoded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * encoded.size()));
}
BENCHMARK(DecodeLevelData)->Arg(20)->Arg(1000)->Arg(100000);

void EncodePlayerData(benchmark::State& state) {
    // No level arrays here, so the benchmark takes no size argument.
    const PlayerData data(3, 40, 10, 50.0f);
    for (auto _ : state) {
        auto encoded = SaveFileFormat::encode(data);
        benchmark::DoNotOptimize(encoded.data());
    }
}
BENCHMARK(EncodePlayerData);

void DecodePlayerData(benchmark::State& state) {
    const auto encoded = SaveFileFormat::encode(PlayerData(3, 40, 10, 50.0f));
    for (auto _ : state) {
        auto decoded = SaveFileFormat::decodePlayerData(encoded);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(DecodePlayerData);

// A damaged file is refused early, at the length that runs past the end.
void DecodeCorruptLength(benchmark::State& state) {
    auto encoded = SaveFileFormat::encode(progress(1000));
    // Offset of the stars array's length within the encoded bytes. It depends on the length of the
    // library name and on the format's layout, and must change with them.
    const std::size_t starsLength = 115 + SaveFileFormat::defaultLibraryName.size() + 5;
    // Read as the top byte of a little-endian 32-bit length, 0x7F makes it at least 2,130,706,432,
    // where the file holds 1,000 entries.
    encoded[starsLength + 3] = 0x7F;
    for (auto _ : state) {
        auto decoded = SaveFileFormat::decodeLevelData(encoded);
        benchmark::DoNotOptimize(decoded);
    }
}
BENCHMARK(DecodeCorruptLength);

} // namespace

BENCHMARK_MAIN();
