// The JSON of "brasmoor save write" on any text. A save it accepts, once in
// the file's layout, must read back as itself (unless the game would refuse
// the file for its size, as the tool does).
#include "fuzz/FuzzCheck.h"
#include "game/progress/SaveFileFormat.h"
#include "game/progress/SaveFileTool.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    const auto save = saveFromJson(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    fuzzCheck(save.has_value() || !error.empty(), "a refused JSON says why");
    if (!save) return 0;

    const auto bytes = SaveFileFormat::encode(save->record, save->libraryName);
    if (bytes.size() > SaveFileFormat::maxFileSize) return 0;
    const auto reread = SaveFileFormat::decode(bytes);
    fuzzCheck(reread.has_value(), "a save made from JSON reads back");
    fuzzCheck(reread->libraryName == save->libraryName, "the library name reads back");
    fuzzCheck(SaveFileFormat::encode(reread->record, reread->libraryName) == bytes, "the record reads back unchanged");
    return 0;
}
