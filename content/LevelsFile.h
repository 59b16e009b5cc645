#pragma once
// Reads and checks a levels file: a JSON object {"levels": [...]} whose rows
// give each level's weapon and ammunition, time range, start placement,
// checkpoints, cut scene, instruction term and targets. Anything unknown,
// negative, missing or inconsistent is refused with an error that names the
// file, the level and the field.

#include "content/LevelTable.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace content {

class LevelsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Tells whether a localisation term exists; unset accepts every term.
using TermCheck = std::function<bool(std::string_view term)>;

// Parses `text` as the levels file named `fileName` (used in errors only).
std::vector<LevelDesign> parseLevels(std::string_view text, const std::string& fileName, const TermCheck& hasTerm = {});
// Reads the file; instruction terms are checked against the texts file
// `texts` when one is given.
std::vector<LevelDesign> loadLevelsFile(const std::filesystem::path& file, const std::filesystem::path& texts = {});

} // namespace content
