// The replay file: what is written reads back, and a file that is damaged,
// cut short or from another version is refused, saying why.

#include "app/ReplayFile.h"

#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>

namespace {

using content::InputEvent;
using Kind = InputEvent::Kind;
using Bytes = std::vector<std::uint8_t>;

// Checks the replay encoder and decoder against each other. sample() builds a small replay and
// with() makes a changed copy of it; the damage table either encodes such a copy or edits encoded
// bytes directly, and a row passes when decoding yields no replay and an error containing the
// row's text. Edits meant to get past the checksum go through resealed(). The plain tests take
// intact replays through memory and through a file on disk.
constexpr std::string_view version = "1.2.3";

// The damage rows lean on these exact contents: three events in frame order, the second an axis
// and the third at frame 90 of 120, then two digests. Changing the number of events or digests, or
// the scene name, means checking the byte offsets and expected messages below.
Replay sample() {
    return Replay{std::string(version),
                  0x1234567890abcdefull,
                  "MainMenu",
                  120,
                  {{3, Kind::Press, "btnPlay", 0}, {3, Kind::Axis, "Mouse X", -0.25f}, {90, Kind::Button, "Fire1", 1}},
                  {0x0123456789abcdefull, 42}};
}

// The checksum written again over changed bytes, so a change reaches the
// checks behind it.
Bytes resealed(Bytes bytes) {
    // The checksum covers everything but the last 8 bytes, where it is stored. The input must hold
    // at least 8 bytes, or the unsigned subtraction wraps around.
    const std::uint64_t hash = replay_file::checksum(std::span(bytes).first(bytes.size() - 8));
    // Written lowest byte first: a hash ending in 0xef puts 0xef at size - 8.
    for (int i = 0; i < 8; ++i) bytes[bytes.size() - 8 + i] = static_cast<std::uint8_t>(hash >> (8 * i));
    return bytes;
}

// Changes a fresh copy, so rows cannot affect one another. Encoding the result computes a checksum
// over the changed fields, which is why these rows need no resealing.
Replay with(const std::function<void(Replay&)>& change) {
    Replay replay = sample();
    change(replay);
    return replay;
}

// Where the event count sits: after the magic line, the layout, the version,
// the seed, the scene and the frames.
std::size_t countOffset() { return 16 + 2 + 1 + version.size() + 8 + 1 + std::string_view("MainMenu").size() + 4; }

struct Damage {
    const char* name;
    std::function<Bytes()> bytes;
    const char* says;
};

void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

class DamagedReplay : public testing::TestWithParam<Damage> {};

TEST_P(DamagedReplay, IsRefusedSayingWhy) {
    const replay_file::Decoded decoded = replay_file::decode(GetParam().bytes(), version);
    EXPECT_FALSE(decoded.replay.has_value());
    EXPECT_NE(decoded.error.find(GetParam().says), std::string::npos) << decoded.error;
}

// Some rows work by numbers in the sample. Moving event 2 to frame 1 puts it before event 1 at
// frame 3, and ending the run at frame 50 leaves event 2, at frame 90, beyond the end.
INSTANTIATE_TEST_SUITE_P(
    ReplayFile, DamagedReplay,
    testing::Values(
        Damage{"Empty", [] { return Bytes{}; }, "not a brasmoor replay"},
        Damage{"SaveFile", [] { return Bytes{'G', 'V', 'A', 'S', 1, 2, 3}; }, "not a brasmoor replay"},
        Damage{"OtherVersion", [] { return replay_file::encode(with([](Replay& r) { r.version = "1.2.4"; })); },
               "recorded with brasmoor 1.2.4, this is brasmoor 1.2.3"},
        // The file's own text is quoted in one printed line: no line of its own, no escape.
        Damage{"OtherVersionWithControls",
               [] { return replay_file::encode(with([](Replay& r) { r.version = "9\nerror: forged\x1b[2J"; })); },
               "recorded with brasmoor 9\\nerror: forged\\x1b[2J, this is"},
        Damage{"HeaderCutShort",
               [] {
                   Bytes b = replay_file::encode(sample());
                   // 18 bytes keep the 16-byte magic line and the 2-byte layout, so the data stops
                   // right where the version should begin.
                   b.resize(18);
                   return b;
               },
               "cut short"},
        Damage{"LastByteLost",
               [] {
                   Bytes b = replay_file::encode(sample());
                   b.pop_back();
                   return b;
               },
               "checksum"},
        Damage{"OneBitFlipped",
               [] {
                   Bytes b = replay_file::encode(sample());
                   // Counting from the end come 8 bytes of checksum and 16 of digests, so size -
                   // 20 falls inside the first digest. A digest may hold any value, so the
                   // checksum is what has to notice the flip.
                   b[b.size() - 20] ^= 0x10;
                   return b;
               },
               "checksum"},
        Damage{"MoreEventsThanBytes",
               [] {
                   Bytes b = replay_file::encode(sample());
                   // countOffset() is 16 + 2 + 1 + 5 + 8 + 1 + 8 + 4 = 45. The count is stored
                   // lowest byte first, so setting its fourth byte turns 3 into 0x7f000003, far
                   // more events than the file can hold.
                   b[countOffset() + 3] = 0x7f;
                   return resealed(b);
               },
               "too many events"},
        Damage{"FewerEventsThanBytes",
               [] {
                   Bytes b = replay_file::encode(sample());
                   // With the count lowered from 3 to 2, the bytes of the third event are read as
                   // the digest section.
                   b[countOffset()] = 2;
                   return resealed(b);
               },
               "damaged"},
        Damage{"MoreDigestsThanBytes",
               [] {
                   Bytes b = replay_file::encode(sample());
                   // Steps back over the checksum (8), two digests (2 * 8) and their 4-byte count
                   // to reach the count's low byte, which goes from 2 to 3.
                   b[b.size() - 8 - 2 * 8 - 4] = 3;
                   return resealed(b);
               },
               "too many level digests"},
        Damage{"FewerDigestsThanBytes",
               [] {
                   Bytes b = replay_file::encode(sample());
                   // One digest is now announced where two are stored, which leaves 8 bytes
                   // unread.
                   b[b.size() - 8 - 2 * 8 - 4] = 1;
                   return resealed(b);
               },
               "bytes after the level digests"},
        Damage{"UnknownLayout",
               [] {
                   Bytes b = replay_file::encode(sample());
                   b[16] = 9;
                   return resealed(b);
               },
               "unknown layout 9"},
        Damage{"UnknownKind",
               [] { return replay_file::encode(with([](Replay& r) { r.events[1].kind = static_cast<Kind>(7); })); },
               "event 1 has an unknown kind"},
        Damage{"NotANumber",
               [] {
                   return replay_file::encode(
                       with([](Replay& r) { r.events[1].value = std::numeric_limits<float>::quiet_NaN(); }));
               },
               "event 1 has no number"},
        Damage{"FramesOutOfOrder", [] { return replay_file::encode(with([](Replay& r) { r.events[2].frame = 1; })); },
               "event 2 is out of frame order"},
        Damage{"EventAfterTheEnd", [] { return replay_file::encode(with([](Replay& r) { r.frames = 50; })); },
               "event 2 comes after the run's end"},
        Damage{"MoreFramesThanAnyRecording",
               [] { return replay_file::encode(with([](Replay& r) { r.frames = 0xffffffffu; })); },
               "4294967295 frames, more than the longest run recorded"},
        Damage{"EmptyName", [] { return replay_file::encode(with([](Replay& r) { r.events[0].name.clear(); })); },
               "event 0 is cut short"}),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

TEST(ReplayFile, WhatIsWrittenReadsBack) {
    const replay_file::Decoded decoded = replay_file::decode(replay_file::encode(sample()), version);
    ASSERT_TRUE(decoded.replay.has_value()) << decoded.error;
    EXPECT_EQ(*decoded.replay, sample());
}

TEST(ReplayFile, TheLongestRecordableRunReadsBack) {
    // Pins the limit as inclusive: maxFrames itself must decode, while the table's 0xffffffff must
    // not.
    const Replay longest = with([](Replay& r) { r.frames = replay_file::maxFrames; });
    const replay_file::Decoded decoded = replay_file::decode(replay_file::encode(longest), version);
    ASSERT_TRUE(decoded.replay.has_value()) << decoded.error;
    EXPECT_EQ(decoded.replay->frames, replay_file::maxFrames);
}

TEST(ReplayFile, AFileThatCannotBeReadIsNamed) {
    testing_support::TempDir dir;
    const auto missing = replay_file::load(dir / "none.rep", version);
    EXPECT_FALSE(missing.replay.has_value());
    EXPECT_NE(missing.error.find("none.rep"), std::string::npos) << missing.error;

    // An empty string from save means success.
    ASSERT_EQ(replay_file::save(dir / "run.rep", sample()), "");
    const auto loaded = replay_file::load(dir / "run.rep", version);
    ASSERT_TRUE(loaded.replay.has_value()) << loaded.error;
    EXPECT_EQ(*loaded.replay, sample());
    const auto other = replay_file::load(dir / "run.rep", "2.0.0");
    // Beyond the reason for the refusal, the message from load must name the file.
    EXPECT_NE(other.error.find("run.rep"), std::string::npos) << other.error;
    EXPECT_NE(other.error.find("this is brasmoor 2.0.0"), std::string::npos) << other.error;
}

} // namespace
