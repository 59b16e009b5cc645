/*
 * Turns level and player data into the bytes of a save and back. Encoding first works out the
 * exact size, then a Writer fills a buffer of that size with the head, the member values, any
 * arrays and the message end. Decoding moves a Reader through the input in the same order:
 * readHead picks the class by its name, a reader for that class takes the values, and nothing may
 * follow the message end. Both directions share the member tables, so a changed table alters what
 * is written and what is accepted. A failed step ends the decoding, and the first reason recorded
 * is kept.
 */
#include "game/progress/SaveFileFormat.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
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

// Ids the encoder writes. The reader does not insist on these numbers, only that the ids in a file
// agree with one another; the header id it skips unchecked.
constexpr int32_t rootObjectId = 1;
constexpr int32_t headerId = -1;
constexpr int32_t libraryId = 2;
// With both arrays present the stars get 3 and the levels 4; when the stars are absent the levels
// get 3.
constexpr int32_t firstArrayId = 3;

// One row of a class's member list. The binary type tells whether the value stands inline or as a
// reference to an array record, and the primitive type is that of the value or of the array's
// elements.
struct Member {
    std::string_view name;
    uint8_t binaryType;
    uint8_t primitiveType;
};

// The tables describe the member list only. The values are written and read by hand in encode and
// readLevelValues, so a change of order or type here has to be made there too.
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

// Bytes a string takes: its length as a 7-bit variable-length integer, then the text.
std::size_t stringSize(std::string_view text) {
    // One byte per started group of seven bits: a length of 127 takes one, 128 takes two, 16384
    // takes three. The count must match the loop in Writer::string.
    std::size_t prefix = 1;
    for (auto length = static_cast<uint32_t>(text.size()); length >= 0x80; length >>= 7) ++prefix;
    return prefix + text.size();
}

// Bytes of a class record's member list: count, names, binary and primitive types.
std::size_t memberListSize(std::span<const Member> members) {
    std::size_t size = 4;
    // The 2 is the pair of type bytes per member. For the player table this gives 4 + 8 + 9 + 5 +
    // 10 = 36 bytes.
    for (const Member& m : members) size += stringSize(m.name) + 2;
    return size;
}

// Bytes of the header, library and class records (see writeHead).
std::size_t headSize(std::string_view libraryName, std::string_view className, std::span<const Member> members) {
    const std::size_t header = 1 + 4 * 4;                        // type, root id, header id, versions
    const std::size_t library = 1 + 4 + stringSize(libraryName); // type, id, name
    const std::size_t record = 1 + 4 + stringSize(className) + memberListSize(members) + 4; // and library id
    return header + library + record;
}

// Writes into a buffer made at the file's final size, so a save is built with
// one allocation whatever its length. The size comes from the same data the
// writes do (see the encoders), so the writes fill the buffer exactly.
class Writer {
public:
    // The writes advance a raw pointer without checking for the end, so the size must cover
    // everything written afterwards, and the buffer must not be resized while writing.
    explicit Writer(std::size_t size) : bytes_(size), at_(bytes_.data()) {}

    void byte(uint8_t value) { *at_++ = value; }
    void int32(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        // Lowest byte first, whatever the byte order of the machine: 1 becomes 01 00 00 00 and -1
        // becomes FF FF FF FF.
        for (int shift = 0; shift < 32; shift += 8) *at_++ = static_cast<uint8_t>(bits >> shift);
    }
    // Stores the float's bit pattern, not a converted number, so it reads back bit for bit: 1.0 is
    // written as 00 00 80 3F.
    void single(float value) { int32(static_cast<int32_t>(std::bit_cast<uint32_t>(value))); }
    // UTF-8 byte count as a 7-bit variable-length integer, then the bytes.
    void string(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        while (length >= 0x80) {
            // The cast keeps the low seven bits, and the high bit says that another group follows.
            // A length of 300 becomes AC 02.
            byte(static_cast<uint8_t>(length | 0x80));
            length >>= 7;
        }
        byte(static_cast<uint8_t>(length));
        at_ = std::copy(text.begin(), text.end(), at_);
    }
    std::vector<uint8_t> take() {
        // Catches, in builds with assertions, a size calculation that has fallen out of step with
        // the writes. The buffer is moved out here, so this must be the last call on a Writer.
        assert(at_ == bytes_.data() + bytes_.size());
        return std::move(bytes_);
    }

private:
    std::vector<uint8_t> bytes_;
    uint8_t* at_;
};

void writeMemberList(Writer& out, std::span<const Member> members) {
    out.int32(static_cast<int32_t>(members.size()));
    // The format groups the list by kind, with all names first, then all binary types, then all
    // primitive types, hence three passes instead of one.
    for (const Member& m : members) out.string(m.name);
    for (const Member& m : members) out.byte(m.binaryType);
    for (const Member& m : members) out.byte(m.primitiveType);
}

void writeHead(Writer& out, std::string_view libraryName, std::string_view className, std::span<const Member> members) {
    out.byte(SerializedStreamHeader);
    out.int32(rootObjectId);
    out.int32(headerId);
    out.int32(1); // major version
    out.int32(0); // minor version

    out.byte(BinaryLibrary);
    out.int32(libraryId);
    out.string(libraryName);

    out.byte(ClassWithMembersAndTypes);
    // The class object carries the root id given in the header, and its closing library id repeats
    // the one in the library record; readHead rejects a file where either pair differs.
    out.int32(rootObjectId);
    out.string(className);
    writeMemberList(out, members);
    out.int32(libraryId);
}

// A save class's member list as written: a file's list is checked against it
// in one comparison, and only one that differs is read field by field.
std::span<const uint8_t> writtenMemberList(std::span<const Member> members) {
    static const auto write = [](std::span<const Member> list) {
        Writer out(memberListSize(list));
        writeMemberList(out, list);
        return out.take();
    };
    // Each list is built once, on first use, and kept for the life of the program, so the returned
    // span stays valid.
    static const std::vector<uint8_t> level = write(levelDataMembers);
    static const std::vector<uint8_t> player = write(playerDataMembers);
    // Tells the tables apart by address, not content. Callers must pass one of the two tables
    // themselves; a copy of the level table would get the player's list.
    return members.data() == levelDataMembers.data() ? level : player;
}

// ---- reading ----

uint32_t littleEndian32(const uint8_t* bytes) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return bits;
}

// Every read checks the bytes that remain first, so a corrupt length can neither
// read past the end nor make us allocate more than the input holds.
class Reader {
public:
    Reader(std::span<const uint8_t> bytes, std::string* whyNot) : bytes_(bytes), whyNot_(whyNot) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }

    bool fail(const std::string& reason) {
        // Only the first failure is recorded, since it is the closest to the cause. Returning
        // false lets a caller report and give up in one statement.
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
        // Assembled byte by byte, so the position needs no alignment.
        value = static_cast<int32_t>(littleEndian32(bytes_.data() + pos_));
        pos_ += 4;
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
        // Any other byte is taken as damage rather than as true, and the message points at the
        // byte itself.
        if (b > 1) return failAt(at, "boolean value " + std::to_string(b) + " is neither 0 nor 1");
        value = b == 1;
        return true;
    }
    // A 32-bit length takes at most five 7-bit groups; the fifth may carry only the
    // top bits of a non-negative int32. The text is a view into the input.
    bool string(std::string_view& text) {
        const std::size_t at = pos_;
        uint32_t length = 0;
        for (int group = 0;; ++group) {
            uint8_t b = 0;
            if (!byte(b)) return false;
            // This also ends the loop: a fifth byte with its continuation bit set is above 0x07,
            // so no sixth group is read. The largest length that passes is 0x7FFFFFFF.
            if (group == 4 && b > 0x07) return failAt(at, "string length prefix out of range");
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * group);
            if ((b & 0x80) == 0) break;
        }
        if (length > remaining()) return failAt(at, "string length " + std::to_string(length) + " runs past the end");
        // No copy is made, so the view is valid only while the input bytes are; decode copies the
        // library name before handing it out.
        text = std::string_view(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    // Steps over `expected` when the input goes on with exactly those bytes.
    bool skip(std::span<const uint8_t> expected) {
        // A mismatch is not a failure: the position stays put and no reason is recorded, so the
        // caller can read the same bytes again in another way.
        if (remaining() < expected.size() || !std::equal(expected.begin(), expected.end(), bytes_.begin() + pos_))
            return false;
        pos_ += expected.size();
        return true;
    }
    // The next `count` bytes, which the caller has checked are there.
    std::span<const uint8_t> block(std::size_t count) {
        const auto taken = bytes_.subspan(pos_, count);
        pos_ += count;
        return taken;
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
    // Names the end of the input, where the bytes ran out, not the start of the field being read.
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
        // The backslash and the quote are escaped as well, so an escape cannot be confused with
        // literal text and a quote cannot seem to close the quoted name. A line feed comes out as
        // \x0A.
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
bool readHead(Reader& in, std::string_view& libraryName, std::string_view& className, int32_t& rootId) {
    // Read only to step past it; any value is accepted.
    int32_t ignoredHeaderId = 0;
    if (!in.expectRecord(SerializedStreamHeader, "serialization header")) return false;
    if (!in.int32(rootId) || !in.int32(ignoredHeaderId)) return false;
    if (!in.expectInt32(1, "major version") || !in.expectInt32(0, "minor version")) return false;

    int32_t libId = 0;
    if (!in.expectRecord(BinaryLibrary, "library record")) return false;
    if (!in.int32(libId) || !in.string(libraryName)) return false;

    // Kept so that complaints about the class id or name point at the start of the record, not at
    // the place reading had reached.
    const std::size_t classAt = in.offset();
    int32_t objectId = 0;
    if (!in.expectRecord(ClassWithMembersAndTypes, "class record")) return false;
    if (!in.int32(objectId) || !in.string(className)) return false;
    if (objectId != rootId) return in.failAt(classAt, "class record is not the root object");

    std::span<const Member> members;
    if (className == SaveFileFormat::levelDataClassName) {
        // Must refer to the table itself, because writtenMemberList compares addresses.
        members = levelDataMembers;
    } else if (className == SaveFileFormat::playerDataClassName) {
        members = playerDataMembers;
    } else {
        return in.failAt(classAt, "root object is of class '" + printable(className) + "', not a save record");
    }

    // The usual case: the list matches byte for byte and only the library id is left. Otherwise
    // the loops below find the first difference and name it. A list can still pass there if a
    // name's length merely has a longer prefix, such as 85 00 in place of 05.
    if (in.skip(writtenMemberList(members))) return in.expectInt32(libId, "library id of the class");
    if (!in.expectInt32(static_cast<int32_t>(members.size()), "member count")) return false;
    for (const Member& m : members) {
        const std::size_t at = in.offset();
        std::string_view name;
        if (!in.string(name)) return false;
        if (name != m.name)
            return in.failAt(at, "member '" + printable(name) + "' where '" + std::string(m.name) + "' belongs");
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
        if (type != m.primitiveType)
            return in.failAt(at, "wrong primitive type of member '" + std::string(m.name) + "'");
    }
    return in.expectInt32(libId, "library id of the class");
}

// A primitive-array member: a reference to an array record that follows, or null.
bool readArrayMember(Reader& in, std::optional<int32_t>& referenceId) {
    const std::size_t at = in.offset();
    uint8_t type = 0;
    if (!in.byte(type)) return false;
    // A null is a valid value and has no id after it; the empty optional tells readLevelValues not
    // to expect an array record.
    if (type == ObjectNull) {
        referenceId.reset();
        return true;
    }
    if (type != MemberReference)
        return in.failAt(at, "expected member reference or null, found record type " + Reader::hex(type));
    int32_t id = 0;
    if (!in.int32(id)) return false;
    referenceId = id;
    return true;
}

// Takes the four members in table order, then matches the array records that follow to the ids the
// members gave.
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
    // An array may not share the root object's id, and the two may not share one with each other,
    // or an array record could not be assigned to a single member.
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
        // Requiring that the array is not yet filled makes a second record with the same id fail
        // as unreferenced. As one record is read per reference, each referenced array then arrives
        // exactly once.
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
        // The sign is tested first, because the cast would turn a negative length into a huge
        // size. Three stars need 12 remaining bytes, three level flags need 3.
        if (length < 0 || static_cast<std::size_t>(length) * elementSize > in.remaining()) {
            in.failAt(at, "array length " + std::to_string(length) + " runs past the end");
            return std::nullopt;
        }
        // The length check above leaves the elements all there: read them as one block.
        const std::size_t elementsAt = in.offset();
        const auto elements = in.block(static_cast<std::size_t>(length) * elementSize);
        if (isStars) {
            stars = std::make_shared<LevelData::StarArray>(static_cast<std::size_t>(length));
            for (std::size_t i = 0; i < stars->size(); ++i)
                (*stars)[i] = static_cast<int32_t>(littleEndian32(elements.data() + 4 * i));
        } else {
            // The whole block is checked before the array is made, so the message can give the
            // exact offset of the first bad byte.
            const auto bad = std::find_if(elements.begin(), elements.end(), [](uint8_t b) { return b > 1; });
            if (bad != elements.end()) {
                in.failAt(elementsAt + static_cast<std::size_t>(bad - elements.begin()),
                          "boolean value " + std::to_string(*bad) + " is neither 0 nor 1");
                return std::nullopt;
            }
            levels = std::make_shared<LevelData::FlagArray>(elements.begin(), elements.end());
        }
    }
    // An array that was null in the file is passed on as a null pointer, distinct from a present
    // array of length zero.
    return LevelData(std::move(stars), highScore, std::move(levels), firstTime);
}

// Takes the values as they come: any integer and any float bit pattern is accepted, and only
// running out of bytes fails.
std::optional<PlayerData> readPlayerValues(Reader& in) {
    PlayerData data;
    if (!in.int32(data.level) || !in.int32(data.health) || !in.int32(data.xp) || !in.single(data.stamina)) {
        return std::nullopt;
    }
    return data;
}

} // namespace

std::vector<uint8_t> SaveFileFormat::encode(const LevelData& data, std::string_view libraryName) {
    const auto& stars = data.getStars();
    const auto& levels = data.getLevels();
    constexpr std::size_t arrayHead = 10; // record type, id, length, element type
    // A reference takes 5 bytes and a null 1; the 4 is the score, the next 1 the flag and the last
    // 1 the message end. With three stars and three levels, 5 + 4 + 5 + 1 + 22 + 13 + 1 = 51 bytes
    // follow the head. Any change to the writes below needs the same change here.
    const std::size_t size = headSize(libraryName, levelDataClassName, levelDataMembers) + (stars ? 5 : 1) + 4 +
        (levels ? 5 : 1) + 1 + (stars ? arrayHead + 4 * stars->size() : 0) + (levels ? arrayHead + levels->size() : 0) +
        1;
    Writer out(size);
    writeHead(out, libraryName, levelDataClassName, levelDataMembers);

    // Present arrays take ids in member order; an absent one is a null object.
    int32_t nextId = firstArrayId;
    // Zero can stand for an absent array because real ids start at firstArrayId.
    const int32_t starsId = stars ? nextId++ : 0;
    const int32_t levelsId = levels ? nextId++ : 0;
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

    // The members hold only references, so the array contents come after all four values, under
    // the ids handed out above.
    if (stars) {
        out.byte(ArraySinglePrimitive);
        out.int32(starsId);
        out.int32(static_cast<int32_t>(stars->size()));
        out.byte(Int32);
        for (int32_t star : *stars) out.int32(star);
    }
    if (levels) {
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
    // Four members of four bytes each, plus the message end.
    Writer out(headSize(libraryName, playerDataClassName, playerDataMembers) + 4 * 4 + 1);
    writeHead(out, libraryName, playerDataClassName, playerDataMembers);
    out.int32(data.level);
    out.int32(data.health);
    out.int32(data.xp);
    out.single(data.stamina);
    out.byte(MessageEnd);
    return out.take();
}

std::vector<uint8_t> SaveFileFormat::encode(const Record& record, std::string_view libraryName) {
    // The visitor is called with the type the record holds, which selects one of the two overloads
    // above.
    return std::visit([libraryName](const auto& data) { return encode(data, libraryName); }, record);
}

namespace {

// The whole file as one record; the library name is a view into `bytes`.
std::optional<SaveFileFormat::Record> readRecord(std::span<const uint8_t> bytes, std::string* whyNot,
                                                 std::string_view& libraryName) {
    Reader in(bytes, whyNot);
    if (bytes.empty()) {
        in.fail("empty");
        return std::nullopt;
    }
    // Checked before any parsing, so an oversized input is turned away without being looked at.
    if (bytes.size() > SaveFileFormat::maxFileSize) {
        in.fail("larger than " + std::to_string(SaveFileFormat::maxFileSize) + " bytes");
        return std::nullopt;
    }

    std::optional<SaveFileFormat::Record> record;
    std::string_view className;
    int32_t rootId = 0;
    if (!readHead(in, libraryName, className, rootId)) return std::nullopt;
    if (className == SaveFileFormat::levelDataClassName) {
        if (auto data = readLevelValues(in, rootId)) record = std::move(*data);
    } else if (auto data = readPlayerValues(in)) {
        record = *data;
    }
    // An empty record means that the value reader has already given its reason.
    if (!record || !in.expectRecord(MessageEnd, "message end")) return std::nullopt;
    if (in.remaining() != 0) {
        in.failAt(in.offset(), std::to_string(in.remaining()) + " unexpected bytes after the message end");
        return std::nullopt;
    }
    return record;
}

// Decodes and checks the whole input whichever kind it is, then keeps the result only if it holds
// the wanted type. No reason is collected.
template <typename Data>
std::optional<Data> readOnly(std::span<const uint8_t> bytes) {
    std::string_view libraryName;
    auto record = readRecord(bytes, nullptr, libraryName);
    if (!record) return std::nullopt;
    if (auto* data = std::get_if<Data>(&*record)) return std::move(*data);
    return std::nullopt;
}

} // namespace

std::optional<SaveFileFormat::Decoded> SaveFileFormat::decode(std::span<const uint8_t> bytes, std::string* whyNot) {
    std::string_view libraryName;
    auto record = readRecord(bytes, whyNot, libraryName);
    if (!record) return std::nullopt;
    // The name is copied into a string here because the view would not outlive the caller's bytes.
    return Decoded{std::move(*record), std::string(libraryName)};
}

std::optional<LevelData> SaveFileFormat::decodeLevelData(std::span<const uint8_t> bytes) {
    return readOnly<LevelData>(bytes);
}

std::optional<PlayerData> SaveFileFormat::decodePlayerData(std::span<const uint8_t> bytes) {
    return readOnly<PlayerData>(bytes);
}
