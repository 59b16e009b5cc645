// The levels file (data/levels.json) on any bytes. It is either refused
// with a LevelsFileError or read into levels the scene can build: each with
// something to destroy, time on its clock and the ammunition to win.
#include "content/LevelsFile.h"
#include "fuzz/FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto levels = content::parseLevels(
            text, "fuzz.json", [](std::string_view term) { return term.rfind("Instruction/", 0) == 0; });
        fuzzCheck(!levels.empty(), "an accepted file has levels");
        for (const content::LevelDesign& level : levels) {
            fuzzCheck(level.targets() >= 1, "an accepted level has targets");
            fuzzCheck(level.timeMax > 0 && level.timeMin <= level.timeMax, "an accepted level has a clock");
            for (const auto& wave : level.aircraft) fuzzCheck(wave.path.size() >= 2, "a flight path has two points");
            if (level.weapon == content::LevelWeapon::Rocket)
                fuzzCheck(level.rockets >= level.targets(), "a rocket level has a rocket per target");
            else fuzzCheck(level.clipSize >= 1 && level.clipSize <= level.ammo, "a minigun level has rounds loaded");
            if (!level.instruction.empty())
                fuzzCheck(level.instruction.rfind("Instruction/", 0) == 0, "an instruction is a known term");
        }
    } catch (const content::LevelsFileError&) {}
    return 0;
}
