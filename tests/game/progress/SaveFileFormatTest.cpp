/*
 * Checks the save format from three sides: encoded bytes against hand-written files and computed
 * offsets, round trips through encode and decode, and damaged copies that must yield no data. The
 * damage tests start from two small sample files, change bytes at known positions and hand the
 * result to one shared check that runs the three decoders. The positions come from a small layout
 * calculator for level files and from fixed numbers for player files. Both count on a library name
 * short enough for a one-byte length prefix, so a change to the format means updating the
 * calculator, the literal offsets and the expected sizes together.
 */
#include "game/progress/SaveFileFormat.h"

#include "tests/game/progress/SaveTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <string>

using savetest::Bytes;
using savetest::getInt32;
using savetest::putInt32;

namespace {

constexpr int32_t int32Max = std::numeric_limits<int32_t>::max();
constexpr int32_t int32Min = std::numeric_limits<int32_t>::min();

// An empty list gives a non-null pointer to an empty array, which the format keeps apart from a
// null pointer, so stars({}) and nullptr are different test inputs.
std::shared_ptr<LevelData::StarArray> stars(std::initializer_list<int32_t> values) {
    return std::make_shared<LevelData::StarArray>(values);
}
std::shared_ptr<LevelData::FlagArray> flags(std::initializer_list<bool> values) {
    return std::make_shared<LevelData::FlagArray>(values);
}

// Offsets of the records of a level progress file with a one-byte library prefix.
struct LevelLayout {
    std::size_t L; // library name bytes
    std::size_t a; // stars
    std::size_t b; // level flags
    // The 23 is the 17-byte header plus the library record's type byte, 4-byte id and one-byte
    // length prefix. With "Lib" the class record starts at 26. A name of 128 bytes or more needs a
    // longer prefix, and every offset here would then be too small.
    std::size_t classAt() const { return 23 + L; }
    // The class record takes 77 bytes: its name, the member count, four member names, the type
    // bytes and the library id. None of these vary, so only the library name moves the values.
    std::size_t valuesAt() const { return 100 + L; }
    // The member values take 15 bytes when both arrays are present: a 5-byte reference, the 4-byte
    // score, another 5-byte reference and the flag byte. An absent array shrinks this block, so
    // the offsets from here on hold only for files with both arrays.
    std::size_t starsAt() const { return 115 + L; }
    // An array record has a 10-byte head, made of type byte, id, length and element type, and then
    // 4 bytes for each star. With L = 3 and a = 4 the stars start at 118 and the level flags at
    // 144.
    std::size_t levelsAt() const { return 125 + L + 4 * a; }
    // Flags take one byte each, so for L = 3, a = 4 and b = 4 the closing byte sits at 158 and the
    // file is 159 bytes long.
    std::size_t endAt() const { return 135 + L + 4 * a + b; }
};

// Compares array contents rather than pointers, since decoding builds its own arrays. The ASSERT
// lines come before each dereference because they leave this function when only one side is null;
// the calling test still goes on.
void expectSameLevelData(const LevelData& expected, const LevelData& actual) {
    ASSERT_EQ(expected.getStars() == nullptr, actual.getStars() == nullptr);
    if (expected.getStars()) {
        EXPECT_EQ(*expected.getStars(), *actual.getStars());
    }
    EXPECT_EQ(expected.getHighScore(), actual.getHighScore());
    ASSERT_EQ(expected.getLevels() == nullptr, actual.getLevels() == nullptr);
    if (expected.getLevels()) {
        EXPECT_EQ(*expected.getLevels(), *actual.getLevels());
    }
    EXPECT_EQ(expected.getIsGameStartedFirstTime(), actual.getIsGameStartedFirstTime());
}

void expectSamePlayerData(const PlayerData& expected, const PlayerData& actual) {
    EXPECT_EQ(expected.level, actual.level);
    EXPECT_EQ(expected.health, actual.health);
    EXPECT_EQ(expected.xp, actual.xp);
    // Bitwise, so that NaN and -0 count too.
    EXPECT_EQ(std::bit_cast<uint32_t>(expected.stamina), std::bit_cast<uint32_t>(actual.stamina));
}

// No data, with a one-line reason.
void expectNoData(const Bytes& bytes, const std::string& label) {
    // Starts empty, so the check that it is not empty proves that the failed decode wrote a
    // reason.
    std::string whyNot;
    EXPECT_FALSE(SaveFileFormat::decode(bytes, &whyNot).has_value()) << label;
    EXPECT_FALSE(whyNot.empty()) << label;
    EXPECT_EQ(whyNot.find('\n'), std::string::npos) << label << ": " << whyNot;
    // The typed decoders are run on the same bytes, so damage cannot slip through by way of a
    // different entry point.
    EXPECT_FALSE(SaveFileFormat::decodeLevelData(bytes).has_value()) << label;
    EXPECT_FALSE(SaveFileFormat::decodePlayerData(bytes).has_value()) << label;
}

// Four stars and four flags, which is why the damage tests use LevelLayout{3, 4, 4}. Changing the
// counts here, or the library name in the sample files, breaks those offsets.
LevelData sampleLevelData() { return LevelData(stars({3, 2, 0, 1}), 1234, flags({true, true, true, false}), false); }

Bytes sampleLevelFile() { return SaveFileFormat::encode(sampleLevelData(), "Lib"); }

// This file is 99 bytes long. Its class record starts at 26, its values at 82 and its end byte is
// at 98; the tests below write these positions out by hand.
Bytes samplePlayerFile() { return SaveFileFormat::encode(PlayerData(3, 40, 10, 50.0f), "Lib"); }

// Replaces count bytes at offset with others.
Bytes splice(Bytes bytes, std::size_t offset, std::size_t count, const Bytes& replacement) {
    // The erase has to come first so that offset still points at the old bytes. The replacement
    // may differ in length from count, in which case everything after it shifts and offsets
    // computed earlier no longer fit the tail.
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), replacement.begin(), replacement.end());
    return bytes;
}

// Writes the length as a single byte, which is a complete prefix only up to 127. From 128 on the
// top bit would mean that another length byte follows, so keep the names passed here short.
Bytes lengthPrefixed(const std::string& text) {
    Bytes out{static_cast<uint8_t>(text.size())};
    for (char c : text) out.push_back(static_cast<uint8_t>(c));
    return out;
}

} // namespace

// ---- the exact layouts ----

TEST(SaveFileFormat, LevelDataMatchesHandWrittenBytes) {
    // The star -1 shows up as four 0xFF bytes and 3 as 03 00 00 00, which pins both the sign
    // handling and the little-endian order. The two arrays get ids 3 and 4, after 1 for the class
    // and 2 for the library.
    const LevelData data(stars({3, -1}), 7, flags({true, false}), true);
    const Bytes expected = {
        // serialization header: root 1, header -1, version 1.0
        0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        // library 2 "Lib"
        0x0C, 0x02, 0x00, 0x00, 0x00, 0x03, 'L', 'i', 'b',
        // class 1 "LevelData", 4 members
        0x05, 0x01, 0x00, 0x00, 0x00, 0x09, 'L', 'e', 'v', 'e', 'l', 'D', 'a', 't', 'a', 0x04, 0x00, 0x00, 0x00, 0x05,
        'S', 't', 'a', 'r', 's',                                                                        //
        0x09, 'h', 'i', 'g', 'h', 'S', 'c', 'o', 'r', 'e',                                              //
        0x06, 'L', 'e', 'v', 'e', 'l', 's',                                                             //
        0x16, 'I', 's', 'G', 'a', 'm', 'e', 'S', 't', 'a', 'r', 't', 'e', 'd', 'F', 'i', 'r', 's', 't', //
        'T', 'i', 'm', 'e',                                                                             //
        0x07, 0x00, 0x07, 0x00, // primitive array, primitive, primitive array, primitive
        0x08, 0x08, 0x01, 0x01, // Int32, Int32, Boolean, Boolean
        0x02, 0x00, 0x00, 0x00, // library id
        // member values: ref 3, 7, ref 4, true
        0x09, 0x03, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x09, 0x04, 0x00, 0x00, 0x00, 0x01,
        // array 3: 2 Int32
        0x0F, 0x03, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x08, 0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF,
        // array 4: 2 Boolean
        0x0F, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x01, 0x00,
        // message end
        0x0B};
    EXPECT_EQ(SaveFileFormat::encode(data, "Lib"), expected);
    // Checks the hand-written table itself: 136 fixed bytes, 3 for "Lib", and for each of the two
    // levels 4 bytes of star and 1 of flag, 149 in all.
    EXPECT_EQ(expected.size(), 136u + 3u + 5u * 2u);

    // Decodes the hand-written bytes and not the encoder's output, so a mistake shared by encoder
    // and decoder cannot cancel itself out.
    const auto decoded = SaveFileFormat::decode(expected);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->libraryName, "Lib");
    ASSERT_TRUE(std::holds_alternative<LevelData>(decoded->record));
    expectSameLevelData(data, std::get<LevelData>(decoded->record));
}

// Every member is a primitive here, so the values stand directly after the class record with no
// references and no array records. The float 50.0f has the bits 0x42480000, stored low byte first
// as 00 00 48 42.
TEST(SaveFileFormat, PlayerDataMatchesHandWrittenBytes) {
    const Bytes expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00,
                            0x00, 0x00, 0x00, 0x00, 0x00,                        //
                            0x0C, 0x02, 0x00, 0x00, 0x00, 0x03, 'L',  'i',  'b', //
                            0x05, 0x01, 0x00, 0x00, 0x00, 0x0A, 'P',  'l',  'a',  'y',  'e',  'r',
                            'D',  'a',  't',  'a',  0x04, 0x00, 0x00,
                            0x00,                                                                   //
                            0x05, 'l',  'e',  'v',  'e',  'l',                                      //
                            0x06, 'h',  'e',  'a',  'l',  't',  'h',                                //
                            0x02, 'x',  'p',                                                        //
                            0x07, 's',  't',  'a',  'm',  'i',  'n',  'a',                          //
                            0x00, 0x00, 0x00, 0x00,                                                 // all primitive
                            0x08, 0x08, 0x08, 0x0B,                                                 // Int32 x3, Single
                            0x02, 0x00, 0x00, 0x00,                                                 // library id
                            0x03, 0x00, 0x00, 0x00, 0x28, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, // 3, 40, 10
                            0x00, 0x00, 0x48, 0x42,                                                 // 50.0f
                            0x0B};
    EXPECT_EQ(samplePlayerFile(), expected);
    EXPECT_EQ(expected.size(), 96u + 3u);

    const auto decoded = SaveFileFormat::decodePlayerData(expected);
    ASSERT_TRUE(decoded.has_value());
    expectSamePlayerData(PlayerData(3, 40, 10, 50.0f), *decoded);
}

// Ties the offset formulas to real output, so that the damage tests can rely on them. The sizes
// include no levels, no library name, and 127 bytes, the longest name that still has a one-byte
// prefix.
TEST(SaveFileFormat, LengthsAndRecordOffsetsFollowTheLibraryNameAndLevelCount) {
    const std::string defaultName(SaveFileFormat::defaultLibraryName);
    struct Case {
        std::string library;
        std::size_t levels;
    };
    const Case cases[] = {
        {defaultName, 0}, {defaultName, 1}, {defaultName, 20},          {defaultName, 300},
        {"", 5},          {"Lib", 20},      {std::string(127, 'x'), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library.size());
        SCOPED_TRACE(c.levels);
        auto starValues = std::make_shared<LevelData::StarArray>(c.levels, 2);
        auto flagValues = std::make_shared<LevelData::FlagArray>(c.levels, true);
        const Bytes level = SaveFileFormat::encode(LevelData(starValues, 0, flagValues, false), c.library);
        const LevelLayout at{c.library.size(), c.levels, c.levels};
        // Both arrays have the same length here, so each level costs 4 + 1 = 5 bytes. With "Lib"
        // and 20 levels that is 136 + 3 + 100 = 239. The ASSERT stops the test before the indexing
        // below could leave the buffer.
        ASSERT_EQ(level.size(), 136 + c.library.size() + 5 * c.levels);
        EXPECT_EQ(level[22], c.library.size());
        EXPECT_EQ(std::string(level.begin() + 23, level.begin() + 23 + c.library.size()), c.library);
        EXPECT_EQ(level[at.classAt()], 0x05);
        EXPECT_EQ(level[at.valuesAt()], 0x09);
        EXPECT_EQ(level[at.starsAt()], 0x0F);
        // Adding 5 skips the array's type byte and its 4-byte id and lands on the length.
        EXPECT_EQ(getInt32(level, at.starsAt() + 5), static_cast<int32_t>(c.levels));
        EXPECT_EQ(level[at.levelsAt()], 0x0F);
        EXPECT_EQ(getInt32(level, at.levelsAt() + 5), static_cast<int32_t>(c.levels));
        EXPECT_EQ(level[at.endAt()], 0x0B);

        // A player file has no part that varies except the library name, so its size does not
        // depend on the level count of the case.
        const Bytes player = SaveFileFormat::encode(PlayerData(), c.library);
        EXPECT_EQ(player.size(), 96 + c.library.size());
    }
}

TEST(SaveFileFormat, DefaultLibraryIsAFullDisplayName) {
    const Bytes bytes = SaveFileFormat::encode(PlayerData());
    const std::string_view name = SaveFileFormat::defaultLibraryName;
    EXPECT_TRUE(name.ends_with(", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    // A mismatch ends the test here, before the iterators below are built from the length of the
    // name. The 96 includes a one-byte prefix, so the default name also has to stay under 128
    // bytes.
    ASSERT_EQ(bytes.size(), 96 + name.size());
    EXPECT_EQ(std::string(bytes.begin() + 23, bytes.begin() + 23 + name.size()), name);
}

// Each length byte carries 7 bits, so two bytes reach 2^14 - 1 = 16383 and 16384 is the first
// length to need three. The lengths sit on both sides of that step and at 128, the first that
// needs two.
TEST(SaveFileFormat, LibraryNamesOf128BytesAndMoreTakeALongerPrefix) {
    for (std::size_t length : {128u, 200u, 16383u, 16384u}) {
        SCOPED_TRACE(length);
        const std::string name(length, 'n');
        const std::size_t prefix = length < 16384 ? 2 : 3;
        const Bytes player = SaveFileFormat::encode(PlayerData(1, 2, 3, 4.0f), name);
        // The usual 96 fixed bytes already count one prefix byte, so 95 remain once the prefix is
        // added separately. A 200-byte name gives 95 + 2 + 200 = 297.
        EXPECT_EQ(player.size(), 95 + prefix + length);
        const auto decoded = SaveFileFormat::decode(player);
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(decoded->libraryName, name);
    }
    const Bytes bytes = SaveFileFormat::encode(PlayerData(), std::string(200, 'n'));
    EXPECT_EQ(bytes[22], 0xC8); // 200 = 0b1'1001000: low group with the continuation bit
    // The second byte holds the bits above the low seven: 1 * 128 + 72 = 200. Its top bit is
    // clear, which ends the prefix.
    EXPECT_EQ(bytes[23], 0x01);
}

// An absent array costs one null byte in place of a 5-byte reference, and its 10-byte record head
// goes too. The fixed size therefore falls by 14 for each: 136, then 122, then 108.
TEST(SaveFileFormat, AbsentArraysAreNullObjectsAndLaterArraysTakeTheNextId) {
    const std::size_t L = 3;
    const std::size_t v = 100 + L; // first member value

    {
        SCOPED_TRACE("stars absent");
        const LevelData data(nullptr, 5, flags({true, false, false}), false);
        const Bytes bytes = SaveFileFormat::encode(data, "Lib");
        ASSERT_EQ(bytes.size(), 122 + L + 3);
        EXPECT_EQ(bytes[v], 0x0A);
        EXPECT_EQ(getInt32(bytes, v + 1), 5);
        EXPECT_EQ(bytes[v + 5], 0x09);
        // The flags take id 3, which the stars would have had, because ids go only to arrays that
        // are written. A fixed id 4 for the flags would fail here.
        EXPECT_EQ(getInt32(bytes, v + 6), 3);
        EXPECT_EQ(bytes[v + 10], 0x00);
        EXPECT_EQ(bytes[v + 11], 0x0F);
        EXPECT_EQ(getInt32(bytes, v + 12), 3);
        // The array record starts at v + 11, so its element type is 9 bytes further on. This byte
        // shows that the remaining array is the flags and not an empty stars array.
        EXPECT_EQ(bytes[v + 20], 0x01); // Boolean elements
        EXPECT_EQ(bytes.back(), 0x0B);
        const auto decoded = SaveFileFormat::decodeLevelData(bytes);
        ASSERT_TRUE(decoded.has_value());
        expectSameLevelData(data, *decoded);
    }
    {
        SCOPED_TRACE("levels absent");
        const LevelData data(stars({1, 2, 3}), 5, nullptr, true);
        const Bytes bytes = SaveFileFormat::encode(data, "Lib");
        ASSERT_EQ(bytes.size(), 122 + L + 4 * 3);
        EXPECT_EQ(bytes[v], 0x09);
        EXPECT_EQ(getInt32(bytes, v + 1), 3);
        // The score still follows the 5-byte Stars reference, so the null for Levels stands at v +
        // 9 and the flag directly after it.
        EXPECT_EQ(bytes[v + 9], 0x0A);
        EXPECT_EQ(bytes[v + 10], 0x01);
        EXPECT_EQ(bytes[v + 11], 0x0F);
        EXPECT_EQ(getInt32(bytes, v + 12), 3);
        EXPECT_EQ(bytes[v + 20], 0x08); // Int32 elements
        const auto decoded = SaveFileFormat::decodeLevelData(bytes);
        ASSERT_TRUE(decoded.has_value());
        expectSameLevelData(data, *decoded);
    }
    {
        SCOPED_TRACE("both absent");
        const LevelData data(nullptr, -9, nullptr, true);
        const Bytes bytes = SaveFileFormat::encode(data, "Lib");
        ASSERT_EQ(bytes.size(), 108 + L);
        EXPECT_EQ(bytes[v], 0x0A);
        EXPECT_EQ(getInt32(bytes, v + 1), -9);
        EXPECT_EQ(bytes[v + 5], 0x0A);
        EXPECT_EQ(bytes[v + 6], 0x01);
        // With no array records the message end comes straight after the flag, 7 bytes past the
        // first value.
        EXPECT_EQ(bytes[v + 7], 0x0B);
        const auto decoded = SaveFileFormat::decodeLevelData(bytes);
        ASSERT_TRUE(decoded.has_value());
        expectSameLevelData(data, *decoded);
    }
}

// ---- round trips ----

TEST(SaveFileFormat, LevelDataRoundTrips) {
    const LevelData cases[] = {
        LevelData(stars({}), 0, flags({}), false), // empty arrays stay present, not absent
        LevelData(stars({0, 0, 0}), 0, flags({true, false, false}), false),
        LevelData(stars({int32Min, -1, 0, int32Max}), int32Min, flags({false}), true), // lengths differ
        LevelData(stars({3}), int32Max, flags({true, true, true, true, true, true, true, true, true, false}), false),
        LevelData(nullptr, 1, flags({true}), false),
        LevelData(stars({2, 2}), 1, nullptr, true),
        LevelData(),
    };
    // The library name is carried as raw bytes. The list has an empty name, one with a two-byte
    // UTF-8 letter, and one with a zero byte and 0xFF; the explicit length 2 keeps that zero byte
    // from ending the string.
    const std::string libraries[] = {"Lib", std::string(SaveFileFormat::defaultLibraryName), "",
                                     "Spiel \xC3\xBC, Version=1.2.3.4", std::string("\x00\xFF", 2)};
    for (const LevelData& data : cases) {
        for (const std::string& library : libraries) {
            const auto decoded = SaveFileFormat::decode(SaveFileFormat::encode(data, library));
            ASSERT_TRUE(decoded.has_value());
            EXPECT_EQ(decoded->libraryName, library);
            ASSERT_TRUE(std::holds_alternative<LevelData>(decoded->record));
            expectSameLevelData(data, std::get<LevelData>(decoded->record));
        }
    }
}

TEST(SaveFileFormat, LongArraysRoundTrip) {
    auto starValues = std::make_shared<LevelData::StarArray>();
    auto flagValues = std::make_shared<LevelData::FlagArray>();
    for (int i = 0; i < 5000; ++i) {
        // The values run from -20000 up to 39567081, so they cover negative numbers as well as
        // ones that need all four bytes. The first three are negative and the rest positive.
        starValues->push_back(i * 7919 - 20000);
        // A pattern of period three does not line up with groups of 2, 4 or 8 elements, so flags
        // shifted or swapped inside a block would show.
        flagValues->push_back(i % 3 == 0);
    }
    const LevelData data(starValues, 77, flagValues, false);
    const auto decoded = SaveFileFormat::decodeLevelData(SaveFileFormat::encode(data));
    ASSERT_TRUE(decoded.has_value());
    expectSameLevelData(data, *decoded);
}

// Covers the float values that an ordinary comparison or a trip through text could lose: negative
// zero, the smallest denormal, infinity and NaN.
TEST(SaveFileFormat, PlayerDataRoundTrips) {
    const PlayerData cases[] = {
        PlayerData(3, 40, 10, 50.0f),
        PlayerData(0, 0, 0, 0.0f),
        PlayerData(-5, int32Min, int32Max, -10.0f),
        PlayerData(1, 1, 1, -0.0f),
        PlayerData(1, 1, 1, 0.1f),
        PlayerData(1, 1, 1, std::numeric_limits<float>::denorm_min()),
        PlayerData(1, 1, 1, std::numeric_limits<float>::infinity()),
        PlayerData(1, 1, 1, std::numeric_limits<float>::quiet_NaN()),
    };
    for (const PlayerData& data : cases) {
        const auto decoded = SaveFileFormat::decodePlayerData(SaveFileFormat::encode(data));
        ASSERT_TRUE(decoded.has_value());
        expectSamePlayerData(data, *decoded);
    }
}

// Both files are valid, so an empty result from the wrong typed decoder means the other kind of
// record, not damage. The untyped decoder takes either one and tells them apart through the
// variant.
TEST(SaveFileFormat, EachKindReadsOnlyAsItself) {
    const Bytes level = sampleLevelFile();
    const Bytes player = samplePlayerFile();
    EXPECT_TRUE(SaveFileFormat::decodeLevelData(level).has_value());
    EXPECT_FALSE(SaveFileFormat::decodePlayerData(level).has_value());
    EXPECT_TRUE(SaveFileFormat::decodePlayerData(player).has_value());
    EXPECT_FALSE(SaveFileFormat::decodeLevelData(player).has_value());
    EXPECT_TRUE(std::holds_alternative<LevelData>(SaveFileFormat::decode(level)->record));
    EXPECT_TRUE(std::holds_alternative<PlayerData>(SaveFileFormat::decode(player)->record));
}

// Ids only have to agree with each other. Each one is therefore changed in two places, where it is
// defined and where it is used; changing just one of the pair is damage, as the layout test
// further down checks.
TEST(SaveFileFormat, OtherConsistentIdsAndArrayOrderAreAccepted) {
    const LevelLayout at{3, 4, 4};
    Bytes renumbered = sampleLevelFile();
    putInt32(renumbered, 1, 7);                   // root id
    putInt32(renumbered, at.classAt() + 1, 7);    // class object id
    putInt32(renumbered, 18, 5);                  // library id
    putInt32(renumbered, at.classAt() + 73, 5);   // library of the class
    // Stars now has the higher id, 20 against 10, so the reader cannot assume that ids rise in
    // member order.
    putInt32(renumbered, at.valuesAt() + 1, 20);  // Stars reference
    putInt32(renumbered, at.starsAt() + 1, 20);   // Stars array
    putInt32(renumbered, at.valuesAt() + 10, 10); // Levels reference
    putInt32(renumbered, at.levelsAt() + 1, 10);  // Levels array
    const auto decoded = SaveFileFormat::decodeLevelData(renumbered);
    ASSERT_TRUE(decoded.has_value());
    expectSameLevelData(sampleLevelData(), *decoded);

    // Levels array record first, then Stars.
    const Bytes original = sampleLevelFile();
    // Copies everything before the arrays, then the flags record from 144 to 157, then the stars
    // record from 118 to 143. The references stay as they were, so the arrays must be matched by
    // id and not by position.
    Bytes swapped(original.begin(), original.begin() + static_cast<std::ptrdiff_t>(at.starsAt()));
    swapped.insert(swapped.end(), original.begin() + static_cast<std::ptrdiff_t>(at.levelsAt()),
                   original.begin() + static_cast<std::ptrdiff_t>(at.endAt()));
    swapped.insert(swapped.end(), original.begin() + static_cast<std::ptrdiff_t>(at.starsAt()),
                   original.begin() + static_cast<std::ptrdiff_t>(at.levelsAt()));
    swapped.push_back(0x0B);
    ASSERT_EQ(swapped.size(), original.size());
    const auto reordered = SaveFileFormat::decodeLevelData(swapped);
    ASSERT_TRUE(reordered.has_value());
    expectSameLevelData(sampleLevelData(), *reordered);
}

// ---- damaged files read as no data ----

TEST(SaveFileFormat, EveryTruncationIsNoData) {
    const Bytes files[] = {
        sampleLevelFile(),
        SaveFileFormat::encode(LevelData(nullptr, 1, nullptr, true), "Lib"),
        SaveFileFormat::encode(LevelData(stars({}), 1, flags({}), true), "Lib"),
        SaveFileFormat::encode(LevelData(nullptr, 1, flags({true, false}), false)),
        samplePlayerFile(),
    };
    for (const Bytes& file : files) {
        // The whole file must decode first; otherwise the failures below would prove nothing about
        // the cut. The loop stops one byte short of the full length for the same reason.
        ASSERT_TRUE(SaveFileFormat::decode(file).has_value());
        for (std::size_t length = 0; length < file.size(); ++length) {
            // A copy of exactly that length, so the sanitizer sees any read past it.
            const Bytes prefix(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
            expectNoData(prefix, "prefix of " + std::to_string(length) + " of " + std::to_string(file.size()));
        }
    }
}

TEST(SaveFileFormat, WrongRecordTypeAtAnyRecordPositionIsNoData) {
    const LevelLayout at{3, 4, 4};
    // In order: header, library, class, Stars reference, Levels reference, stars array, flags
    // array and message end. The Levels reference is 9 bytes into the values, after a 5-byte
    // reference and the 4-byte score.
    const std::size_t levelPositions[] = {
        0, 17, at.classAt(), at.valuesAt(), at.valuesAt() + 9, at.starsAt(), at.levelsAt(), at.endAt()};
    const Bytes level = sampleLevelFile();
    for (std::size_t position : levelPositions) {
        for (int type = 0; type <= 0x16; ++type) {
            // Writing the type already there would leave a valid file, so that value is skipped.
            if (type == level[position]) continue;
            Bytes bytes = level;
            bytes[position] = static_cast<uint8_t>(type);
            expectNoData(bytes, "level file, byte " + std::to_string(position) + " = " + std::to_string(type));
        }
    }
    // The header, library and class records and the message end. Player values are stored without
    // type bytes, so there is nothing of this kind to change between 26 and 98.
    const std::size_t playerPositions[] = {0, 17, 26, 98};
    const Bytes player = samplePlayerFile();
    for (std::size_t position : playerPositions) {
        for (int type : {0x00, 0x01, 0x04, 0x05, 0x09, 0x0A, 0x0B, 0x0C, 0x0F, 0x10, 0xFF}) {
            if (type == player[position]) continue;
            Bytes bytes = player;
            bytes[position] = static_cast<uint8_t>(type);
            expectNoData(bytes, "player file, byte " + std::to_string(position) + " = " + std::to_string(type));
        }
    }
}

// Also covers lengths that fit the file but not the array. A stars length of 3 leaves the fourth
// star, 01 00 00 00, where the next record should begin, and a flags length of 5 takes the end
// byte 0x0B as a flag.
TEST(SaveFileFormat, LengthsBeyondTheInputAreNoData) {
    const LevelLayout at{3, 4, 4};
    struct Case {
        const char* field;
        std::size_t offset;
        int32_t value;
    };
    const Case cases[] = {
        {"stars length", at.starsAt() + 5, int32Max},   {"stars length", at.starsAt() + 5, -1},
        {"stars length", at.starsAt() + 5, int32Min},   {"stars length", at.starsAt() + 5, 5},
        {"stars length", at.starsAt() + 5, 3},          {"stars length", at.starsAt() + 5, 1 << 30},
        {"levels length", at.levelsAt() + 5, int32Max}, {"levels length", at.levelsAt() + 5, -1},
        {"levels length", at.levelsAt() + 5, int32Min}, {"levels length", at.levelsAt() + 5, 5},
        {"levels length", at.levelsAt() + 5, 3},        {"member count", at.classAt() + 15, int32Max},
        {"member count", at.classAt() + 15, -1},        {"member count", at.classAt() + 15, 3},
        {"member count", at.classAt() + 15, 5},
    };
    for (const Case& c : cases) {
        Bytes bytes = sampleLevelFile();
        putInt32(bytes, c.offset, c.value);
        expectNoData(bytes, std::string(c.field) + " " + std::to_string(c.value));
    }
}

TEST(SaveFileFormat, StringLengthPrefixesAreBounded) {
    const Bytes prefixes[] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0x07},       // int32 max, far beyond the input
        {0xFF, 0xFF, 0xFF, 0xFF, 0x0F},       // beyond int32
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, // six groups
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0x80, 0x02}, // 256, more than what remains of a player file
        {0x7F},       // 127, runs the name into the records after it
    };
    // Each position holds a one-byte prefix in the sample: the library name's at 22, the class
    // name's at 31 and that of the member "level" at 46. The splice removes this one byte and puts
    // the whole test prefix in its place.
    const std::size_t playerPrefixes[] = {22, 26 + 5, 26 + 20}; // library, class, first member name
    for (const Bytes& prefix : prefixes) {
        for (std::size_t position : playerPrefixes) {
            expectNoData(splice(samplePlayerFile(), position, 1, prefix),
                         "prefix at " + std::to_string(position) + " of " + std::to_string(prefix.size()) + " bytes");
        }
    }
}

TEST(SaveFileFormat, RootOfAnotherClassIsNoData) {
    // Points at the length prefix and not at the first letter, so prefix and name are replaced
    // together: 1 + 9 = 10 bytes for LevelData and 1 + 10 = 11 for PlayerData. The length in the
    // file thus matches each new name, and only the name is wrong.
    const std::size_t levelName = LevelLayout{3, 4, 4}.classAt() + 5;
    const std::size_t playerName = 26 + 5;
    // The names differ by one letter, by case, by a namespace in front or by a zero byte at the
    // end, so the match has to be exact over the full length. The count 10 keeps the final zero
    // byte in the string.
    const std::string names[] = {"LevelDatA",     "leveldata",          "",
                                 "System.Object", "Brasmoor.LevelData", std::string("LevelData\0", 10)};
    for (const std::string& name : names) {
        expectNoData(splice(sampleLevelFile(), levelName, 10, lengthPrefixed(name)), "level file as " + name);
        expectNoData(splice(samplePlayerFile(), playerName, 11, lengthPrefixed(name)), "player file as " + name);
    }
    // The other class's name over these members.
    expectNoData(splice(sampleLevelFile(), levelName, 10, lengthPrefixed("PlayerData")),
                 "PlayerData over level members");
    expectNoData(splice(samplePlayerFile(), playerName, 11, lengthPrefixed("LevelData")),
                 "LevelData over player members");
}

// Each case overwrites bytes in place, so the file keeps its length and all other offsets stay
// right. That leaves the named field as the only thing the reader can object to.
TEST(SaveFileFormat, FieldsOutsideTheLayoutAreNoData) {
    const LevelLayout at{3, 4, 4};
    const std::size_t c = at.classAt();
    const std::size_t v = at.valuesAt();
    struct Case {
        const char* what;
        std::size_t offset;
        Bytes replacement;
    };
    const Case cases[] = {
        {"major version 2", 9, {0x02, 0, 0, 0}},
        {"minor version 1", 13, {0x01, 0, 0, 0}},
        {"root id not the class", 1, {0x09, 0, 0, 0}},
        {"class id not the root", c + 1, {0x02, 0, 0, 0}},
        {"class of another library", c + 73, {0x05, 0, 0, 0}},
        {"member name", c + 20, {'s'}},
        {"last member name", c + 64, {'X'}},
        {"binary type of Stars", c + 65, {0x00}},
        {"binary type of highScore", c + 66, {0x07}},
        {"binary type of Levels", c + 67, {0x08}},
        {"element type of Stars", c + 69, {0x01}},
        {"type of highScore", c + 70, {0x0B}},
        {"element type of Levels", c + 71, {0x02}},
        {"type of the flag", c + 72, {0x08}},
        {"flag value 2", v + 14, {0x02}},
        {"flag value 0xFF", v + 14, {0xFF}},
        {"level flag value 2", at.levelsAt() + 10, {0x02}},
        {"both references to one array", v + 10, {0x03, 0, 0, 0}},
        {"reference to the root", v + 1, {0x01, 0, 0, 0}},
        {"unreferenced array id", at.starsAt() + 1, {0x09, 0, 0, 0}},
        {"Stars array of Boolean", at.starsAt() + 9, {0x01}},
        {"Levels array of Int32", at.levelsAt() + 9, {0x08}},
        {"Stars array of Single", at.starsAt() + 9, {0x0B}},
    };
    for (const Case& test : cases) {
        Bytes bytes = sampleLevelFile();
        std::copy(test.replacement.begin(), test.replacement.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(test.offset));
        expectNoData(bytes, test.what);
    }

    // Offsets count from the player class record at 26: the first letter of "level" at 21, the
    // binary types from 44, the primitive types from 48 and the library id at 52.
    const Case playerCases[] = {
        {"member name", 26 + 21, {'L'}},
        {"type of stamina", 26 + 51, {0x08}},
        {"binary type of xp", 26 + 46, {0x07}},
        {"class of another library", 26 + 52, {0x03, 0, 0, 0}},
    };
    for (const Case& test : playerCases) {
        Bytes bytes = samplePlayerFile();
        std::copy(test.replacement.begin(), test.replacement.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(test.offset));
        expectNoData(bytes, std::string("player ") + test.what);
    }
}

// A reason names the byte at fault, for a member list read field by field and
// for an array read as one block alike.
TEST(SaveFileFormat, ReasonsNameTheByteAtFault) {
    const LevelLayout at{3, 4, 4};
    struct Case {
        const char* what;
        std::size_t offset;
        uint8_t value;
        const char* reason;
        std::size_t reportedAt;
    };
    const Case cases[] = {
        {"member name", at.classAt() + 20, 's', "member 'stars' where 'Stars' belongs", at.classAt() + 19},
        {"first level flag", at.levelsAt() + 10, 0x02, "boolean value 2 is neither 0 nor 1", at.levelsAt() + 10},
        {"last level flag", at.levelsAt() + 13, 0xFF, "boolean value 255 is neither 0 nor 1", at.levelsAt() + 13},
        {"first-start flag", at.valuesAt() + 14, 0x03, "boolean value 3 is neither 0 nor 1", at.valuesAt() + 14},
    };
    for (const Case& c : cases) {
        Bytes bytes = sampleLevelFile();
        bytes[c.offset] = c.value;
        std::string whyNot;
        EXPECT_FALSE(SaveFileFormat::decode(bytes, &whyNot).has_value()) << c.what;
        // Compares the whole text, so any new wording in the decoder's reasons has to be repeated
        // here. The first level flag, for example, reads "boolean value 2 is neither 0 nor 1 at
        // byte 154", from 144 + 10.
        EXPECT_EQ(whyNot, std::string(c.reason) + " at byte " + std::to_string(c.reportedAt)) << c.what;
    }
}

TEST(SaveFileFormat, BytesAfterTheMessageEndAreNoData) {
    // A save is exactly one message; anything after it means the file is damaged.
    const Bytes tails[] = {{0x0B}, {0x00}, Bytes(100, 0x00)};
    for (const Bytes& file : {sampleLevelFile(), samplePlayerFile()}) {
        for (const Bytes& tail : tails) {
            Bytes bytes = file;
            bytes.insert(bytes.end(), tail.begin(), tail.end());
            expectNoData(bytes, std::to_string(tail.size()) + " trailing bytes");
        }
    }
}

TEST(SaveFileFormat, EmptyAndOversizedInputAreNoData) {
    expectNoData({}, "empty");
    expectNoData(Bytes(1, 0x00), "one byte");

    Bytes oversized = sampleLevelFile();
    // One byte over the limit. The file also has trailing zeros, which would be refused anyway, so
    // the search for "larger" below is what shows that the size was the reason given.
    oversized.resize(SaveFileFormat::maxFileSize + 1, 0x00);
    expectNoData(oversized, "oversized");
    std::string whyNot;
    SaveFileFormat::decode(oversized, &whyNot);
    EXPECT_NE(whyNot.find("larger"), std::string::npos) << whyNot;

    // The largest file the reader takes is still read.
    const std::size_t levels = (SaveFileFormat::maxFileSize - 136 - 3) / 5;
    auto starValues = std::make_shared<LevelData::StarArray>(levels, 1);
    auto flagValues = std::make_shared<LevelData::FlagArray>(levels, true);
    const Bytes largest = SaveFileFormat::encode(LevelData(starValues, 0, flagValues, false), "Lib");
    ASSERT_LE(largest.size(), SaveFileFormat::maxFileSize);
    const auto decoded = SaveFileFormat::decodeLevelData(largest);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->getStars()->size(), levels);
}
