#pragma once
// Reading and writing the save files on disk. A read that fails for any reason
// (missing, unreadable, too large, not a valid save of the wanted kind) is no data;
// a write replaces the file atomically, so a crash or a full disk during a save
// leaves the previous save in place instead of a truncated file.
//
// Depends on platform/store/DataDirectory.h for the file access.

#include "game/progress/SaveFileFormat.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

class SaveFile {
public:
    // Either kind; whyNot (when given) receives a one-line reason on failure.
    static std::optional<SaveFileFormat::Decoded> read(const std::filesystem::path& file,
                                                       std::string* whyNot = nullptr);
    static std::optional<LevelData> readLevelData(const std::filesystem::path& file);
    static std::optional<PlayerData> readPlayerData(const std::filesystem::path& file);

    // False when the file could not be written (why in `whyNot`, when
    // given); the old file is then unchanged.
    static bool write(const std::filesystem::path& file, const LevelData& data,
                      std::string_view libraryName = SaveFileFormat::defaultLibraryName, std::string* whyNot = nullptr);
    static bool write(const std::filesystem::path& file, const PlayerData& data,
                      std::string_view libraryName = SaveFileFormat::defaultLibraryName, std::string* whyNot = nullptr);
    static bool write(const std::filesystem::path& file, const SaveFileFormat::Record& record,
                      std::string_view libraryName = SaveFileFormat::defaultLibraryName);

    // For a file just found unreadable, before a write replaces it: keeps it
    // beside itself as "<name>.damaged-<time>" with one logged line, so the
    // player (or `brasmoor save show`) can still look at it. A missing or
    // empty file has nothing in it to keep.
    static void keepUnreadable(const std::filesystem::path& file);
};
