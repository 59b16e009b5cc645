#pragma once
// Reads and checks a levels file: a JSON object {"levels": [...]} whose rows
// give each level's weapon and ammunition, time range, start placement,
// checkpoints, cut scene, instruction term and targets. Anything unknown,
// negative, missing or inconsistent is refused with an error that names the
// file, the level and the field.

#include "content/LevelTable.h"
#include "platform/core/Log.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Its message names a field of the file, which may hold any text: control
// characters are escaped so the message stays the one line it is printed as.
class LevelsFileError : public std::runtime_error {
public:
    explicit LevelsFileError(std::string_view message) : std::runtime_error(engine::escapeControls(message)) {}
};

// Tells whether a localisation term exists; unset accepts every term.
using TermCheck = std::function<bool(std::string_view term)>;

// Parses `text` as the levels file named `fileName` (used in errors only).
std::vector<LevelDesign> parseLevels(std::string_view text, const std::string& fileName, const TermCheck& hasTerm = {});
// The largest levels or texts file read: far above any real one (a few
// dozen kilobytes), small enough that a wrong path costs nothing.
inline constexpr std::size_t maxContentFileBytes = 4 * 1024 * 1024;

// Reads the file (a regular file of at most maxContentFileBytes, else
// refused); instruction terms are checked against the texts file `texts`
// when one is given.
std::vector<LevelDesign> loadLevelsFile(const std::filesystem::path& file, const std::filesystem::path& texts = {});

} // namespace content
