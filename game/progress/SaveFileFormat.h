#pragma once
// The byte layout of the two save files, "/LevelData.dat" and "/player.dat": one
// object in a published binary serialization format (records: header, library,
// class with members and types, member values, referenced primitive arrays,
// message end). The layout is fixed byte for byte so that saves stay readable
// across versions of the game.
//
// The writer produces exactly that layout. The reader accepts that layout with any
// library name, any ids that are consistent (the root id names the class object,
// member references name the array records, which may come in either order), any
// array lengths, and absent arrays (null object records). Everything else reads as
// no data: other record forms, a root of another class, truncated input, bytes after
// the message end (a save is exactly one message, so trailing bytes mean the file
// was damaged), and lengths larger than the bytes that remain, which are rejected
// before anything is allocated for them.

#include "game/progress/LevelData.h"
#include "game/progress/PlayerData.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

class SaveFileFormat {
public:
    using Record = std::variant<LevelData, PlayerData>;

    struct Decoded {
        Record record;
        // The library display name found in the file; the game ignores it.
        std::string libraryName;
    };

    // Display name of the game's script library written into the library record.
    static constexpr std::string_view defaultLibraryName =
        "Brasmoor.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    // Larger input is not a save of this game (a level costs five bytes, so this is
    // hundreds of thousands of levels); refusing it bounds what a reader holds.
    static constexpr std::size_t maxFileSize = 4u * 1024u * 1024u;

    static constexpr std::string_view levelDataClassName = "LevelData";
    static constexpr std::string_view playerDataClassName = "PlayerData";

    static std::vector<uint8_t> encode(const LevelData& data, std::string_view libraryName = defaultLibraryName);
    static std::vector<uint8_t> encode(const PlayerData& data, std::string_view libraryName = defaultLibraryName);
    static std::vector<uint8_t> encode(const Record& record, std::string_view libraryName = defaultLibraryName);

    // Either kind of save, told apart by the class name of the root object. On
    // failure, whyNot (when given) receives a one-line reason with the byte offset.
    static std::optional<Decoded> decode(std::span<const uint8_t> bytes, std::string* whyNot = nullptr);

    // One kind only: a valid save of the other kind is no data too.
    static std::optional<LevelData> decodeLevelData(std::span<const uint8_t> bytes);
    static std::optional<PlayerData> decodePlayerData(std::span<const uint8_t> bytes);
};
