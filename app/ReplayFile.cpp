/*
 * Turns a recorded run into bytes and back, and refuses a file that is damaged or from another
 * game version. Encoding writes the fields one after another through a small writer and ends with
 * a checksum of all that came before; decoding reads them in the same order through a
 * bounds-checked reader. Saving and loading wrap the two with file access. Failures come back as
 * text, not exceptions, so a caller looks at the error or the empty replay.
 */
#include "app/ReplayFile.h"

#include "platform/core/Fnv1a.h"
#include "platform/core/Log.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace replay_file {
namespace {

constexpr std::string_view magic = "BRASMOOR-REPLAY\n";
constexpr std::uint16_t layout = 1;
// The smallest event and the digests' count, for a quick refusal of a file
// that claims more events than it could hold.
constexpr std::size_t smallestEvent = 4 + 1 + 1 + 1 + 4;
// The 32-bit count that stands before the digests, there even when none follow.
constexpr std::size_t digestsHeader = 4;

class Writer {
public:
    std::vector<std::uint8_t> bytes;
    template <class T>
    void number(T value) {
        // Low byte first on every machine, so files move between them: the 16-bit layout 1 is
        // written as 01 00.
        for (std::size_t i = 0; i < sizeof(T); ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    // One length byte, then the characters with no terminator. A longer string is cut to
    // `maxNameLength`, the limit the reader enforces.
    void text(std::string_view s) {
        const std::size_t n = std::min(s.size(), maxNameLength);
        number(static_cast<std::uint8_t>(n));
        bytes.insert(bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
};

// Walks over bytes it does not own, which must outlive it. `at_` moves only after a length check,
// so it never passes the end and `left()` cannot wrap.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    template <class T>
    bool number(T& out) {
        if (left() < sizeof(T)) return false;
        out = 0;
        // Each byte is widened to T before the shift; as a plain int it could not be shifted by
        // the 32 bits or more that a 64-bit value needs.
        for (std::size_t i = 0; i < sizeof(T); ++i) out |= static_cast<T>(static_cast<T>(bytes_[at_ + i]) << (8 * i));
        at_ += sizeof(T);
        return true;
    }
    // Fails on a length under `least`, so passing 1 refuses an empty name. After a failure the
    // length byte may already be consumed: give up the read, don't retry.
    bool text(std::string& out, std::size_t least) {
        std::uint8_t n = 0;
        if (!number(n) || n < least || n > maxNameLength || left() < n) return false;
        out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), n);
        at_ += n;
        return true;
    }
    std::size_t left() const { return bytes_.size() - at_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The reason may quote the file (its version): printed as one line.
Decoded refused(std::string_view why) { return Decoded{std::nullopt, engine::escapeControls(why)}; }

} // namespace

std::uint64_t checksum(std::span<const std::uint8_t> bytes) {
    engine::Fnv1a hash;
    hash.add(bytes);
    return hash.value();
}

// The order of the fields is the format: a change here needs the same change in `decode`.
std::vector<std::uint8_t> encode(const Replay& replay) {
    Writer w;
    w.bytes.assign(magic.begin(), magic.end());
    w.number(layout);
    w.text(replay.version);
    w.number(replay.seed);
    w.text(replay.scene);
    w.number(replay.frames);
    // The clamped count is what gets written, so the header agrees with the events that follow;
    // those past the limit are dropped.
    const std::size_t count = std::min(replay.events.size(), maxEvents);
    w.number(static_cast<std::uint32_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
        const content::InputEvent& e = replay.events[i];
        w.number(e.frame);
        w.number(static_cast<std::uint8_t>(e.kind));
        w.text(e.name);
        // The float travels as its bit pattern, so playback gets exactly the recorded value, with
        // no rounding through text.
        w.number(std::bit_cast<std::uint32_t>(e.value));
    }
    const std::size_t digests = std::min(replay.digests.size(), maxDigests);
    w.number(static_cast<std::uint32_t>(digests));
    for (std::size_t i = 0; i < digests; ++i) w.number(replay.digests[i]);
    // The sum is computed before its own bytes are appended, so it covers everything ahead of it.
    w.number(checksum(w.bytes));
    return w.bytes;
}

Decoded decode(std::span<const std::uint8_t> bytes, std::string_view gameVersion) {
    if (bytes.size() < magic.size() || std::memcmp(bytes.data(), magic.data(), magic.size()) != 0)
        return refused("not a brasmoor replay");
    Reader r(bytes.subspan(magic.size()));
    std::uint16_t fileLayout = 0;
    Replay replay;
    if (!r.number(fileLayout) || !r.text(replay.version, 1)) return refused("damaged: the header is cut short");
    // The version before the checksum: a file from another version may be
    // laid out differently, and this is the message its owner needs.
    if (replay.version != gameVersion)
        return refused("recorded with brasmoor " + replay.version + ", this is brasmoor " + std::string(gameVersion) +
                       "; a replay plays back only in the version that recorded it");
    if (fileLayout != layout) return refused("damaged: unknown layout " + std::to_string(fileLayout));
    // The size test comes first, as `first` and `last` need at least eight bytes. The lambda reads
    // the stored sum from the end of the file without moving `r`.
    if (bytes.size() < sizeof(std::uint64_t) || checksum(bytes.first(bytes.size() - sizeof(std::uint64_t))) != [&] {
            std::uint64_t stored = 0;
            Reader(bytes.last(sizeof(std::uint64_t))).number(stored);
            return stored;
        }())
        return refused("damaged: the checksum does not match");
    std::uint32_t count = 0;
    if (!r.number(replay.seed) || !r.text(replay.scene, 1) || !r.number(replay.frames) || !r.number(count))
        return refused("damaged: the header is cut short");
    if (replay.frames > maxFrames)
        return refused("damaged: " + std::to_string(replay.frames) + " frames, more than the longest run recorded (" +
                       std::to_string(maxFrames) + ")");
    // Checked before `reserve`, so a false count cannot ask for huge memory. With 48 bytes left,
    // (48 - 4) / 11 allows 4 events. The `min` stops the unsigned subtraction from wrapping when
    // fewer than 4 remain.
    if (count > maxEvents || count > (r.left() - std::min(r.left(), digestsHeader)) / smallestEvent)
        return refused("damaged: too many events for its size");
    replay.events.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        content::InputEvent e;
        std::uint8_t kind = 0;
        std::uint32_t value = 0;
        if (!r.number(e.frame) || !r.number(kind) || !r.text(e.name, 1) || !r.number(value))
            return refused("damaged: event " + std::to_string(i) + " is cut short");
        if (kind > static_cast<std::uint8_t>(content::InputEvent::Kind::Press))
            return refused("damaged: event " + std::to_string(i) + " has an unknown kind");
        e.kind = static_cast<content::InputEvent::Kind>(kind);
        e.value = std::bit_cast<float>(value);
        if (!std::isfinite(e.value)) return refused("damaged: event " + std::to_string(i) + " has no number");
        // Several events may share a frame; only a step backwards is refused.
        if (!replay.events.empty() && e.frame < replay.events.back().frame)
            return refused("damaged: event " + std::to_string(i) + " is out of frame order");
        if (e.frame > replay.frames)
            return refused("damaged: event " + std::to_string(i) + " comes after the run's end");
        replay.events.push_back(std::move(e));
    }
    std::uint32_t digests = 0;
    if (!r.number(digests)) return refused("damaged: the level digests are cut short");
    // Room for digests: what is left but the checksum.
    const std::size_t room = r.left() > sizeof(std::uint64_t) ? r.left() / sizeof(std::uint64_t) - 1 : 0;
    if (digests > maxDigests || digests > room) return refused("damaged: too many level digests for its size");
    replay.digests.resize(digests);
    // These reads cannot fail, as `room` has already shown that the bytes are there.
    for (std::uint64_t& digest : replay.digests) r.number(digest);
    if (r.left() != sizeof(std::uint64_t)) return refused("damaged: bytes after the level digests");
    return Decoded{std::move(replay), {}};
}

std::string save(const std::filesystem::path& file, const Replay& replay) {
    const std::vector<std::uint8_t> bytes = encode(replay);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test, because buffered bytes may fail to reach the disk only at this
    // flush. An empty result means success.
    out.close();
    if (!out) return "cannot write the replay to " + file.string();
    return {};
}

Decoded load(const std::filesystem::path& file, std::string_view gameVersion) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return refused("cannot read the replay " + file.string() + ": " + ec.message());
    // Bounded before reading: the largest file the largest tape could make.
    if (size > 1024 + maxEvents * (smallestEvent + maxNameLength) + maxDigests * sizeof(std::uint64_t))
        return refused("the replay " + file.string() + " is too large");
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) return refused("cannot read the replay " + file.string());
    Decoded decoded = decode(bytes, gameVersion);
    // Puts the path in front of the reason, which `decode` cannot know.
    if (!decoded.replay) decoded.error = "the replay " + file.string() + " is refused: " + decoded.error;
    return decoded;
}

} // namespace replay_file
