// The texts file (data/texts/<language>.json) on any bytes, through the
// engine's own Localization. A file it refuses must leave the texts as they
// were.
#include "fuzz/FuzzCheck.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/localization/Localization.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

engine::Localization& texts() {
    static engine::Engine engine;
    static const bool silenced = [] {
        engine::Log::setSink([](engine::LogLevel, std::string_view) {}); // a line per bad entry is noise here
        return true;
    }();
    (void)silenced;
    return engine.system<engine::Localization>();
}

constexpr std::string_view keptTerm = "\x01kept";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    auto& localization = texts();
    localization.clear();
    localization.setText(std::string(keptTerm), "before");
    if (!localization.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json")) {
        fuzzCheck(localization.size() == 1 && localization.text(keptTerm) == "before",
                  "a refused file leaves the texts as they were");
    }
    return 0;
}
