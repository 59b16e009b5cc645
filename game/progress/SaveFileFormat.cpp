#include "game/progress/SaveFileFormat.h"

#include <array>
#include <bit>
#include <cstdio>
#include <utility>

namespace {

// Record types of the format that these files use.
enum RecordType : uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithMembersAndTypes = 0x05,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ArraySinglePrimitive = 0x0F,
};

enum BinaryType : uint8_t { Primitive = 0, PrimitiveArray = 7 };
enum PrimitiveType : uint8_t { Boolean = 1, Int32 = 8, Single = 11 };

constexpr int32_t rootObjectId = 1;
constexpr int32_t headerId = -1;
constexpr int32_t libraryId = 2;
constexpr int32_t firstArrayId = 3;

struct Member {
    std::string_view name;
    uint8_t binaryType;
    uint8_t primitiveType;
};

constexpr std::array<Member, 4> levelDataMembers{{
    {"Stars", PrimitiveArray, Int32},
    {"highScore", Primitive, Int32},
    {"Levels", PrimitiveArray, Boolean},
    {"IsGameStartedFirstTime", Primitive, Boolean},
}};

constexpr std::array<Member, 4> playerDataMembers{{
    {"level", Primitive, Int32},
    {"health", Primitive, Int32},
    {"xp", Primitive, Int32},
    {"stamina", Primitive, Single},
}};

// ---- writing ----

class Writer {
public:
    void byte(uint8_t value) { bytes_.push_back(value); }
    void int32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    void single(float value) { int32(static_cast<int32_t>(std::bit_cast<uint32_t>(value))); }
    // UTF-8 byte count as a 7-bit variable-length integer, then the bytes.
    void string(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            bytes_.push_back(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        bytes_.push_back(static_cast<uint8_t>(length));
        bytes_.insert(bytes_.end(), text.begin(), text.end());
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
};

void writeHead(Writer& out, std::string_view libraryName, std::string_view className,
               std::span<const Member> members) {
    out.byte(SerializedStreamHeader);
    out.int32(rootObjectId);
    out.int32(headerId);
    out.int32(1); // major version
    out.int32(0); // minor version

    out.byte(BinaryLibrary);
    out.int32(libraryId);
    out.string(libraryName);

    out.byte(ClassWithMembersAndTypes);
    out.int32(rootObjectId);
    out.string(className);
    out.int32(static_cast<int32_t>(members.size()));
    for (const Member& m : members) out.string(m.name);
    for (const Member& m : members) out.byte(m.binaryType);
    for (const Member& m : members) out.byte(m.primitiveType);
    out.int32(libraryId);
}

// ---- reading ----

// Every read checks the bytes that remain first, so a corrupt length can neither
// read past the end nor make us allocate more than the input holds.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, std::string* whyNot) : bytes_(bytes), whyNot_(whyNot) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool fail(const std::string& reason) {
        if (whyNot_ && !failed_) *whyNot_ = reason;
        failed_ = true;
        return false;
    }
    bool failAt(std::size_t at, const std::string& reason) { return fail(reason + " at byte " + std::to_string(at)); }

    bool byte(uint8_t& value) {
        if (remaining() < 1) return truncated();
        value = bytes_[pos_++];
        return true;
    }
    bool int32(int32_t& value) {
        if (remaining() < 4) return truncated();
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        value = static_cast<int32_t>(bits);
        return true;
    }
    bool single(float& value) {
        int32_t bits = 0;
        if (!int32(bits)) return false;
        value = std::bit_cast<float>(static_cast<uint32_t>(bits));
        return true;
    }
    bool boolean(bool& value) {
        const std::size_t at = pos_;
        uint8_t b = 0;
        if (!byte(b)) return false;
        if (b > 1) return failAt(at, "boolean value " + std::to_string(b) + " is neither 0 nor 1");
        value = b == 1;
        return true;
    }
    // A 32-bit length takes at most five 7-bit groups; the fifth may carry only the
    // top bits of a non-negative int32.
    bool string(std::string& text) {
        const std::size_t at = pos_;
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            uint8_t b = 0;
            if (!byte(b)) return false;
            if (group == 4 && b > 0x07) return failAt(at, "string length prefix out of range");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        if (length > remaining()) return failAt(at, "string length " + std::to_string(length) + " runs past the end");
        text.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    bool expectRecord(uint8_t expected, const char* what) {
        const std::size_t at = pos_;
        uint8_t type = 0;
        if (!byte(type)) return false;
        if (type != expected) return failAt(at, std::string("expected ") + what + ", found record type " + hex(type));
        return true;
    }
    bool expectInt32(int32_t expected, const char* what) {
        const std::size_t at = pos_;
        int32_t value = 0;
        if (!int32(value)) return false;
        if (value != expected) return failAt(at, std::string(what) + " is " + std::to_string(value));
        return true;
    }

    static std::string hex(uint8_t value) {
        char text[8];
        std::snprintf(text, sizeof text, "0x%02X", value);
        return text;
    }

private:
    bool truncated() { return fail("truncated at byte " + std::to_string(bytes_.size())); }

    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
    std::string* whyNot_;
    bool failed_ = false;
};

// Names from a damaged file go into one-line messages: keep them printable.
std::string printable(std::string_view text) {
    constexpr std::size_t shown = 64;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\' && c != '\'') {
            out += static_cast<char>(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        }
    }
    if (text.size() > shown) out += "...";
    return out;
}

// Header, library and class records. Gives the class name and the root id and leaves
// the reader at the first member value; the member list must be that class's, exactly.
bool readHead(Reader& in, std::string& libraryName, std::string& className, int32_t& rootId) {
    int32_t ignoredHeaderId = 0;
    if (!in.expectRecord(SerializedStreamHeader, "serialization header")) return false;
    if (!in.int32(rootId) || !in.int32(ignoredHeaderId)) return false;
    if (!in.expectInt32(1, "major version") || !in.expectInt32(0, "minor version")) return false;

    int32_t libId = 0;
    if (!in.expectRecord(BinaryLibrary, "library record")) return false;
    if (!in.int32(libId) || !in.string(libraryName)) return false;

    const std::size_t classAt = in.offset();
    int32_t objectId = 0;
    if (!in.expectRecord(ClassWithMembersAndTypes, "class record")) return false;
    if (!in.int32(objectId) || !in.string(className)) return false;
    if (objectId != rootId) return in.failAt(classAt, "class record is not the root object");

    std::span<const Member> members;
    if (className == SaveFileFormat::levelDataClassName) {
        members = levelDataMembers;
    } else if (className == SaveFileFormat::playerDataClassName) {
        members = playerDataMembers;
    } else {
        return in.failAt(classAt, "root object is of class '" + printable(className) + "', not a save record");
    }

    if (!in.expectInt32(static_cast<int32_t>(members.size()), "member count")) return false;
    for (const Member& m : members) {
        const std::size_t at = in.offset();
        std::string name;
        if (!in.string(name)) return false;
        if (name != m.name) return in.failAt(at, "member '" + printable(name) + "' where '" + std::string(m.name) + "' belongs");
    }
    for (const Member& m : members) {
        const std::size_t at = in.offset();
        uint8_t type = 0;
        if (!in.byte(type)) return false;
        if (type != m.binaryType) return in.failAt(at, "wrong binary type of member '" + std::string(m.name) + "'");
    }
    for (const Member& m : members) {
        const std::size_t at = in.offset();
        uint8_t type = 0;
        if (!in.byte(type)) return false;
        if (type != m.primitiveType) return in.failAt(at, "wrong primitive type of member '" + std::string(m.name) + "'");
    }
    return in.expectInt32(libId, "library id of the class");
}

// A primitive-array member: a reference to an array record that follows, or null.
bool readArrayMember(Reader& in, std::optional<int32_t>& referenceId) {
    const std::size_t at = in.offset();
    uint8_t type = 0;
    if (!in.byte(type)) return false;
    if (type == ObjectNull) {
        referenceId.reset();
        return true;
    }
    if (type != MemberReference) return in.failAt(at, "expected member reference or null, found record type " + Reader::hex(type));
    int32_t id = 0;
    if (!in.int32(id)) return false;
    referenceId = id;
    return true;
}

std::optional<LevelData> readLevelValues(Reader& in, int32_t rootId) {
    std::optional<int32_t> starsId;
    std::optional<int32_t> levelsId;
    int32_t highScore = 0;
    bool firstTime = false;
    const std::size_t valuesAt = in.offset();
    if (!readArrayMember(in, starsId) || !in.int32(highScore) || !readArrayMember(in, levelsId) ||
        !in.boolean(firstTime)) {
        return std::nullopt;
    }
    if ((starsId && *starsId == rootId) || (levelsId && *levelsId == rootId) ||
        (starsId && levelsId && *starsId == *levelsId)) {
        in.failAt(valuesAt, "array references clash");
        return std::nullopt;
    }

    std::shared_ptr<LevelData::StarArray> stars;
    std::shared_ptr<LevelData::FlagArray> levels;
    // The referenced arrays follow, one record each, in either order.
    for (int pending = (starsId ? 1 : 0) + (levelsId ? 1 : 0); pending > 0; --pending) {
        const std::size_t at = in.offset();
        int32_t id = 0;
        int32_t length = 0;
        uint8_t elementType = 0;
        if (!in.expectRecord(ArraySinglePrimitive, "array record") || !in.int32(id)) return std::nullopt;
        const bool isStars = starsId && id == *starsId && !stars;
        const bool isLevels = levelsId && id == *levelsId && !levels;
        if (!isStars && !isLevels) {
            in.failAt(at, "array id " + std::to_string(id) + " is not referenced");
            return std::nullopt;
        }
        if (!in.int32(length) || !in.byte(elementType)) return std::nullopt;
        const uint8_t wanted = isStars ? Int32 : Boolean;
        const std::size_t elementSize = isStars ? 4 : 1;
        if (elementType != wanted) {
            in.failAt(at, "wrong element type " + std::to_string(elementType) + " of array " + std::to_string(id));
            return std::nullopt;
        }
        if (length < 0 || static_cast<std::size_t>(length) > in.remaining() / elementSize) {
            in.failAt(at, "array length " + std::to_string(length) + " runs past the end");
            return std::nullopt;
        }
        if (isStars) {
            stars = std::make_shared<LevelData::StarArray>(static_cast<std::size_t>(length));
            for (int32_t& star : *stars) {
                if (!in.int32(star)) return std::nullopt;
            }
        } else {
            levels = std::make_shared<LevelData::FlagArray>(static_cast<std::size_t>(length));
            for (std::size_t i = 0; i < levels->size(); ++i) {
                bool flag = false;
                if (!in.boolean(flag)) return std::nullopt;
                (*levels)[i] = flag;
            }
        }
    }
    return LevelData(std::move(stars), highScore, std::move(levels), firstTime);
}

std::optional<PlayerData> readPlayerValues(Reader& in) {
    PlayerData data;
    if (!in.int32(data.level) || !in.int32(data.health) || !in.int32(data.xp) || !in.single(data.stamina)) {
        return std::nullopt;
    }
    return data;
}

} // namespace

std::vector<uint8_t> SaveFileFormat::encode(const LevelData& data, std::string_view libraryName) {
    Writer out;
    writeHead(out, libraryName, levelDataClassName, levelDataMembers);

    // Present arrays take ids in member order; an absent one is a null object.
    int32_t nextId = firstArrayId;
    const int32_t starsId = data.getStars() ? nextId++ : 0;
    const int32_t levelsId = data.getLevels() ? nextId++ : 0;
    auto reference = [&out](int32_t id) {
        if (id == 0) {
            out.byte(ObjectNull);
        } else {
            out.byte(MemberReference);
            out.int32(id);
        }
    };
    reference(starsId);
    out.int32(data.getHighScore());
    reference(levelsId);
    out.byte(data.getIsGameStartedFirstTime() ? 1 : 0);

    if (const auto& stars = data.getStars()) {
        out.byte(ArraySinglePrimitive);
        out.int32(starsId);
        out.int32(static_cast<int32_t>(stars->size()));
        out.byte(Int32);
        for (int32_t star : *stars) out.int32(star);
    }
    if (const auto& levels = data.getLevels()) {
        out.byte(ArraySinglePrimitive);
        out.int32(levelsId);
        out.int32(static_cast<int32_t>(levels->size()));
        out.byte(Boolean);
        for (bool unlocked : *levels) out.byte(unlocked ? 1 : 0);
    }
    out.byte(MessageEnd);
    return out.take();
}

std::vector<uint8_t> SaveFileFormat::encode(const PlayerData& data, std::string_view libraryName) {
    Writer out;
    writeHead(out, libraryName, playerDataClassName, playerDataMembers);
    out.int32(data.level);
    out.int32(data.health);
    out.int32(data.xp);
    out.single(data.stamina);
    out.byte(MessageEnd);
    return out.take();
}

std::vector<uint8_t> SaveFileFormat::encode(const Record& record, std::string_view libraryName) {
    return std::visit([libraryName](const auto& data) { return encode(data, libraryName); }, record);
}

std::optional<SaveFileFormat::Decoded> SaveFileFormat::decode(std::span<const uint8_t> bytes, std::string* whyNot) {
    Reader in(bytes, whyNot);
    if (bytes.empty()) {
        in.fail("empty");
        return std::nullopt;
    }
    if (bytes.size() > maxFileSize) {
        in.fail("larger than " + std::to_string(maxFileSize) + " bytes");
        return std::nullopt;
    }

    Decoded decoded;
    std::string className;
    int32_t rootId = 0;
    if (!readHead(in, decoded.libraryName, className, rootId)) return std::nullopt;
    if (className == levelDataClassName) {
        auto data = readLevelValues(in, rootId);
        if (!data) return std::nullopt;
        decoded.record = std::move(*data);
    } else {
        auto data = readPlayerValues(in);
        if (!data) return std::nullopt;
        decoded.record = *data;
    }

    if (!in.expectRecord(MessageEnd, "message end")) return std::nullopt;
    if (in.remaining() != 0) {
        in.failAt(in.offset(), std::to_string(in.remaining()) + " unexpected bytes after the message end");
        return std::nullopt;
    }
    return decoded;
}

std::optional<LevelData> SaveFileFormat::decodeLevelData(std::span<const uint8_t> bytes) {
    auto decoded = decode(bytes);
    if (!decoded) return std::nullopt;
    if (auto* data = std::get_if<LevelData>(&decoded->record)) return std::move(*data);
    return std::nullopt;
}

std::optional<PlayerData> SaveFileFormat::decodePlayerData(std::span<const uint8_t> bytes) {
    auto decoded = decode(bytes);
    if (!decoded) return std::nullopt;
    if (const auto* data = std::get_if<PlayerData>(&decoded->record)) return *data;
    return std::nullopt;
}
