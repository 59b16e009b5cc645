// Writes the seeds that come from the game's own writers into DIR: save files
// as the game writes them (DIR/save_file) and the saved form of every default
// key binding (DIR/binding), and replays as the game writes them
// (DIR/replay_file). Usage: fuzz_make_seeds DIR
#include "app/ReplayFile.h"
#include "game/progress/SaveFileFormat.h"
#include "platform/input/InputAxes.h"
#include "platform/input/InputBindingFormat.h"
#include "platform/store/PrefsStore.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Makes the missing folders, then replaces a file of the same name, so running the tool again
// refreshes the seeds. Binary mode keeps newline bytes as they are, and the temporary stream
// closes the file at the end of the statement.
void writeSeed(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// LevelData and PlayerData both convert to Record, so this one function serves the two kinds of
// save.
void writeSave(const std::filesystem::path& file, const SaveFileFormat::Record& record) {
    const auto bytes = SaveFileFormat::encode(record);
    writeSeed(file, bytes.data(), bytes.size());
}

LevelData levels(std::vector<int32_t> stars, int32_t highScore, std::vector<bool> unlocked, bool firstTime) {
    return LevelData(std::make_shared<LevelData::StarArray>(std::move(stars)), highScore,
                     std::make_shared<LevelData::FlagArray>(std::move(unlocked)), firstTime);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_make_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];

    const auto saves = dir / "save_file";
    // Ten levels with no stars and only the first unlocked.
    writeSave(saves / "LevelData-first-start.dat",
              levels(std::vector<int32_t>(10, 0), 0,
                     {true, false, false, false, false, false, false, false, false, false}, true));
    // Three levels have stars and the fourth is unlocked without any, so the two arrays differ in
    // how far they are filled.
    writeSave(saves / "LevelData-under-way.dat",
              levels({3, 2, 1, 0, 0, 0, 0, 0, 0, 0}, 1250,
                     {true, true, true, true, false, false, false, false, false, false}, false));
    // Null pointers here, not empty arrays, so the encoded form of a missing array is among the
    // seeds too.
    writeSave(saves / "LevelData-no-arrays.dat", LevelData(nullptr, 0, nullptr, false));
    writeSave(saves / "player.dat", PlayerData(3, 40, 10, 50.5f));

    const auto bindings = dir / "binding";
    for (const auto& b : engine::InputAxes::defaultButtonBindings()) {
        const auto text = engine::bindingToText(b);
        // The prefix keeps a button and an axis of the same name from overwriting each other's
        // file.
        writeSeed(bindings / ("button-" + b.name + ".json"), text.data(), text.size());
    }
    for (const auto& b : engine::InputAxes::defaultAxisBindings()) {
        const auto text = engine::bindingToText(b);
        writeSeed(bindings / ("axis-" + b.name + ".json"), text.data(), text.size());
    }

    // Version "1", the one the replay target reads with.
    using content::InputEvent;
    const auto replays = dir / "replay_file";
    const Replay empty{"1", 1, "MainMenu", 0, {}};
    // Uses the three event kinds Press, Axis and Button, with two events sharing the number 2, so
    // a seed holds neighbours that are equal there. The events are listed in ascending order of
    // that number.
    const Replay played{"1",
                        42,
                        "MainScene",
                        240,
                        {{1, InputEvent::Kind::Press, "btnOk", 0},
                         {2, InputEvent::Kind::Axis, "Mouse X", 0.75f},
                         {2, InputEvent::Kind::Button, "Fire1", 1},
                         {200, InputEvent::Kind::Button, "Shoot", 0}},
                        {0x5eed5eed5eed5eedull}};
    // The first element spells out std::pair because the list's type is deduced from it; the
    // second, a bare brace, follows. Pointers spare copying the replays.
    for (const auto& [name, replay] : {std::pair{"empty.rep", &empty}, {"played.rep", &played}}) {
        const auto bytes = replay_file::encode(*replay);
        writeSeed(replays / name, bytes.data(), bytes.size());
    }

    // The settings store: a file the game wrote (and copies with the header
    // fields SQLite refuses), each followed by a few typed writes and a restart.
    const auto stores = dir / "prefs_store";
    std::string file;
    {
        // Lies beside the seed folders, not in prefs_store, so the working file is not taken for a
        // seed. The folder `dir` exists by now because the seeds written above created it.
        const auto made = dir / "made-prefs.sqlite";
        {
            // The inner block destroys the store before the file is read below, so the bytes are
            // those of a closed database, not of one still in use.
            auto store = engine::PrefsStore::open(made);
            store->setInt("coins", 5900);
            store->setFloat("LookSensitivity", 1.5f);
            store->setString("Binding.Fire1", "{\"keys\":[\"Mouse1\"]}");
        }
        std::ifstream in(made, std::ios::binary);
        file.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::filesystem::remove(made);
    }
    const std::string ops = std::string("\x00\x05coins\x10\x27\x00\x00") + "\x01\x03fov\x00\x00\x80\x3f" +
        "\x02\x01k\x05hello" + "\x05\x00" + "\x03\x05coins" + "\x04\x00" + "\x05\x00";
    // Puts the length in front, low byte first, as the settings store's fuzz target reads it:
    // 12288 bytes (0x3000) give 0x00, 0x30. Two bytes hold at most 65535, so the file must stay
    // below 65536 bytes for the target to split the input at the right place.
    const auto seed = [&](const char* name, std::string bytes) {
        std::string input(1, static_cast<char>(bytes.size() & 0xff));
        input += static_cast<char>((bytes.size() >> 8) & 0xff);
        input += bytes + ops;
        writeSeed(stores / name, input.data(), input.size());
    };
    seed("none", "");
    seed("made", file);
    // An SQLite header is 100 bytes long, so a longer file has all the offsets patched below.
    if (file.size() > 100) {
        // Offsets 18 and 19 are single-byte fields. The schema format is a big-endian number in
        // bytes 44 to 47, so patching byte 47 changes its lowest byte.
        for (const auto& [name, offset, value] :
             {std::tuple{"write-version-7", 18, 7}, {"read-version-9", 19, 9}, {"schema-format-12", 47, 12}}) {
            // Starts from the unpatched file each time, so each seed differs from it in one header
            // byte at most and tests one field alone.
            std::string changed = file;
            changed[static_cast<std::size_t>(offset)] = static_cast<char>(value);
            seed(name, changed);
        }
    }
    return 0;
}
