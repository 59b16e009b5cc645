/*
 * Moves progress and profile records between disk and memory, leaving the byte layout to
 * SaveFileFormat and the file access to DataDirectory. Reading checks the file, loads it under a
 * size cap, decodes it and then picks out the record type the caller wants; writing encodes the
 * full record first and passes the bytes on for an atomic replacement. Failures come back as
 * nullopt or false, with a reason where the caller can pass a string for it.
 */
#include "game/progress/SaveFile.h"

#include "platform/core/Log.h"
#include "platform/store/DataDirectory.h"

#include <system_error>
#include <utility>
#include <variant>

std::optional<SaveFileFormat::Decoded> SaveFile::read(const std::filesystem::path& file, std::string* whyNot) {
    auto fail = [whyNot](std::string reason) -> std::optional<SaveFileFormat::Decoded> {
        if (whyNot) *whyNot = std::move(reason);
        return std::nullopt;
    };
    // Looked at first only to give the reason; the read itself is capped too.
    std::error_code error;
    // The error_code overloads report failure through their results instead of throwing, so a file
    // that can't be examined ends in a reason, not an exception.
    if (!std::filesystem::is_regular_file(file, error)) {
        return fail(std::filesystem::exists(file, error) ? "not a regular file" : "no such file");
    }
    const auto size = std::filesystem::file_size(file, error);
    if (error) return fail("cannot read the file");
    if (size > SaveFileFormat::maxFileSize) {
        return fail("larger than " + std::to_string(SaveFileFormat::maxFileSize) + " bytes");
    }
    auto bytes = engine::DataDirectory::readFile(file, SaveFileFormat::maxFileSize);
    if (!bytes) return fail("cannot read the file");
    return SaveFileFormat::decode(*bytes, whyNot);
}

std::optional<LevelData> SaveFile::readLevelData(const std::filesystem::path& file) {
    auto decoded = read(file);
    if (!decoded) return std::nullopt;
    // A file can decode well and still hold the other kind of record; that counts as no data, just
    // like a failed read.
    if (auto* data = std::get_if<LevelData>(&decoded->record)) return std::move(*data);
    return std::nullopt;
}

std::optional<PlayerData> SaveFile::readPlayerData(const std::filesystem::path& file) {
    auto decoded = read(file);
    if (!decoded) return std::nullopt;
    if (const auto* data = std::get_if<PlayerData>(&decoded->record)) return *data;
    return std::nullopt;
}

bool SaveFile::write(const std::filesystem::path& file, const LevelData& data, std::string_view libraryName,
                     std::string* whyNot) {
    const auto bytes = SaveFileFormat::encode(data, libraryName);
    return engine::DataDirectory::writeFileAtomic(file, bytes, whyNot);
}

bool SaveFile::write(const std::filesystem::path& file, const PlayerData& data, std::string_view libraryName,
                     std::string* whyNot) {
    const auto bytes = SaveFileFormat::encode(data, libraryName);
    return engine::DataDirectory::writeFileAtomic(file, bytes, whyNot);
}

bool SaveFile::write(const std::filesystem::path& file, const SaveFileFormat::Record& record,
                     std::string_view libraryName) {
    const auto bytes = SaveFileFormat::encode(record, libraryName);
    return engine::DataDirectory::writeFileAtomic(file, bytes);
}

// Meant to run before a fresh record is written to the same path, as the level store does on a
// first start: the new save would otherwise replace the old bytes. Missing and empty files are
// left alone, as there is nothing in them to keep.
void SaveFile::keepUnreadable(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::symlink_status(file, error);
    // symlink_status doesn't follow links, so a link is left where it is. The last test of error
    // belongs to file_size, which returns the largest value on failure, not 0, and would otherwise
    // pass as a file with content.
    if (error || !std::filesystem::is_regular_file(status) || std::filesystem::file_size(file, error) == 0 || error)
        return;
    if (const auto kept = engine::DataDirectory::moveAside(file)) {
        engine::Log::warning("Save file {} could not be read; kept it as {}", file.string(), kept->string());
    }
}
