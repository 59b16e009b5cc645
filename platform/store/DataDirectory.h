#pragma once
// Where the game keeps what outlives a run (prefs, progress, profile), and the
// two file operations its save files need: a whole-file read with a size cap,
// and a write that replaces a file atomically, so a crash or a full disk
// leaves either the old contents or the new ones, never a mix.
//
// Depends on POSIX file calls and platform/core/Log.h.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DataDirectory {
public:
    static constexpr std::size_t defaultMaxReadBytes = 64 * 1024 * 1024;

    // $XDG_DATA_HOME/brasmoor, else $HOME/.local/share/brasmoor, else
    // ./brasmoor-data. Not created here: the writers create it on first use.
    static std::filesystem::path defaultPath();

    // Writes a temporary file beside `file`, syncs it, renames it over `file`
    // and syncs the directory. Creates missing parent directories. On failure
    // logs, returns false (with the reason in `whyNot` when given), leaves any
    // old `file` as it was and removes the temporary file.
    static bool writeFileAtomic(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                                std::string* whyNot = nullptr);

    // The whole file, or nullopt when it is missing, unreadable, not a regular
    // file (a FIFO or a device is refused, never waited on) or bigger than
    // maxBytes. A missing file is not logged (first run). `whyNot`, when
    // given, receives the reason for a caller that reports it itself.
    static std::optional<std::vector<std::uint8_t>> readFile(const std::filesystem::path& file,
                                                             std::size_t maxBytes = defaultMaxReadBytes,
                                                             std::string* whyNot = nullptr);

    // Keeps a file the game cannot use where the player can still look at it:
    // renames it to "<name>.damaged-<UTC time, e.g. 20261223T171502Z>" beside
    // itself, with "-2", "-3", ... added when that name is taken, so an earlier
    // damaged copy is never overwritten. Each companion (a suffix such as
    // "-wal") that exists follows under the same new name plus its suffix.
    // The new path, or nullopt (logged) when something could not be moved.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                          std::span<const std::string_view> companionSuffixes = {});

    // Told after each save is in place (a file replaced or moved aside, a
    // store's commit). Where files only last once handed on from memory (a
    // browser's storage), the app hands them on from here; elsewhere no one listens.
    static void setSavedListener(std::function<void()> listener);
    static void saved();

    // Removes the temporaries writeFileAtomic leaves when a process dies
    // mid-write (".<name>.tmp-<pid>-<n>"), directly in `directory` only, and
    // never one whose process is still running (another copy of the game).
    // A symbolic link of that name is removed itself, never followed. Meant
    // for start-up, before this process writes. Returns how many went.
    static int removeLeftoverTemporaries(const std::filesystem::path& directory);

    // A fresh private directory (0700) for one run's saves under `parent`,
    // named "<prefix><pid>-<random>", or empty (logged) when none can be made.
    static std::filesystem::path makeRunDirectory(const std::filesystem::path& parent, std::string_view prefix);
    // Removes the directories makeRunDirectory left under `parent` for runs
    // that were killed before they could remove their own: those of this
    // user whose process is gone. Links are never followed. Returns how many went.
    static int removeLeftoverRunDirectories(const std::filesystem::path& parent, std::string_view prefix);
};

} // namespace engine
