// The save-file reader on any bytes ("LevelData.dat", "player.dat"). A save it
// accepts must survive being written again: the writer's bytes read back to a
// record that the writer turns into the very same bytes.
#include "fuzz/FuzzCheck.h"
#include "game/progress/SaveFileFormat.h"

#include <cstddef>
#include <cstdint>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const auto decoded = SaveFileFormat::decode(bytes);
    const bool isLevelData = decoded && std::holds_alternative<LevelData>(decoded->record);
    fuzzCheck(SaveFileFormat::decodeLevelData(bytes).has_value() == isLevelData, "decodeLevelData agrees with decode");
    fuzzCheck(SaveFileFormat::decodePlayerData(bytes).has_value() == (decoded && !isLevelData),
              "decodePlayerData agrees with decode");
    if (!decoded) return 0;

    const auto written = SaveFileFormat::encode(decoded->record, decoded->libraryName);
    const auto reread = SaveFileFormat::decode(written);
    fuzzCheck(reread.has_value(), "a written save reads back");
    fuzzCheck(reread->libraryName == decoded->libraryName, "the library name survives a rewrite");
    fuzzCheck(SaveFileFormat::encode(reread->record, reread->libraryName) == written, "a rewrite is stable");
    return 0;
}
