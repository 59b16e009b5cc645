// The bot's run of the whole game through the executable, and its tape
// played back: the same lines, digests included.

#include "app/ReplayFile.h"
#include "content/LevelTable.h"
#include "platform/store/PrefsStore.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

const std::string binary = BRASMOOR_BINARY;

// The per-level lines and the summary, in order.
std::vector<std::string> levelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    // Two patterns are needed because the summary, known by " levels won in ", need not open with
    // the level prefix. Dropping all other output lets a run with -v be compared with one without.
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("brasmoor: level ") || line.find(" levels won in ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

TEST(AutoplayRun, TheBotWinsEveryLevelAndATapeOfItPlaysBackTheSame) {
    TempDir dir;
    const auto tape = dir / "run.rep";
    auto recorded = runProgram({binary, "--headless", "-v", "--autoplay", "--record", tape.string()});
    ASSERT_EQ(recorded.exitCode, 0) << recorded.out << recorded.err;
    EXPECT_NE(recorded.out.find("tutorial: every step done"), std::string::npos) << "the tutorial was skipped:\n"
                                                                                 << recorded.out;
    const std::vector<std::string> lines = levelLines(recorded.out);
    for (int level = 1; level <= content::levelCount(); ++level) {
        // The colon after the number keeps levels apart: "level 1: won, " does not match a line
        // for level 10. Any matching line will do, so a level that took several tries passes once
        // one of them was won.
        const std::string won = "brasmoor: level " + std::to_string(level) + ": won, ";
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(won); }))
            << "level " << level << " was not won:\n"
            << recorded.out;
    }
    // front() and back() are undefined on an empty vector, so this has to stop the test first.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find(": every level won"), std::string::npos) << lines.back();
    EXPECT_NE(lines.front().find(" digest "), std::string::npos) << lines.front();
    // Cash builds up over the levels: by the rocket levels late on, it buys guided rockets.
    EXPECT_NE(recorded.err.find("Demo: pressing btnBuy"), std::string::npos) << "no guided rockets bought";

    auto replayed = runProgram({binary, "--headless", "--replay", tape.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(levelLines(replayed.out), lines) << "the replay parted from the recorded run";
    // One of the lines is the summary, which is not a level end, hence the minus one: 13 lines
    // stand for 12 level digests.
    const std::string reached =
        "the replay reached the recording's " + std::to_string(lines.size() - 1) + " level digests";
    EXPECT_NE(replayed.out.find(reached), std::string::npos) << replayed.out;

    // A tape whose run cannot reach what it recorded says so and fails.
    auto loaded = replay_file::load(tape, BRASMOOR_VERSION);
    ASSERT_TRUE(loaded.replay) << loaded.error;
    // Flipping the lowest bit, say 6 to 7, gives the first level end a digest the run will not
    // produce. Saving through replay_file writes the tape anew, so it is still accepted and
    // played, and the mismatch comes out at level end 1.
    loaded.replay->digests.front() ^= 1;
    ASSERT_EQ(replay_file::save(dir / "parted.rep", *loaded.replay), "");
    auto parted = runProgram({binary, "--headless", "--replay", (dir / "parted.rep").string()});
    EXPECT_EQ(parted.exitCode, 1);
    EXPECT_NE(parted.err.find("the replay parted from its recording: level end 1 has digest"), std::string::npos)
        << parted.err;
}

// A run cut short is told as a loss: the exit status is what a script checks.
TEST(AutoplayRun, ARunThatEndsBeforeTheLastLevelFails) {
    auto result = runProgram({binary, "--headless", "--autoplay", "--frames", "600"});
    EXPECT_EQ(result.exitCode, 1) << result.out;
    EXPECT_NE(result.out.find("not every level won"), std::string::npos) << result.out;
}

// In a window the bot steps the game by the same time each frame as
// headless, however long the frames take: both runs reach the same moment.
TEST(AutoplayRun, InAWindowTheBotPlaysTheGameItPlaysHeadless) {
    // Cuts away the real seconds, which differ from run to run, and keeps the text from the marker
    // on. Without the marker the whole output comes back, so a failed comparison shows it.
    const auto gameTime = [](const std::string& out) {
        const auto at = out.find(" s real time, ");
        return at == std::string::npos ? out : out.substr(at);
    };
    // Separate folders, so that nothing saved by the first run is there when the second one
    // starts.
    TempDir headlessData, windowData;
    const auto headless =
        runProgram({binary, "--headless", "--autoplay", "--frames", "150", "--data-dir", headlessData.path().string()});
    // Without --headless the game opens a window; SDL's offscreen driver and OpenAL Soft's null
    // output let that work on a machine with no display or sound device.
    const auto windowed =
        runProgram({binary, "--autoplay", "--frames", "150", "--data-dir", windowData.path().string()},
                   {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}});
    ASSERT_NE(windowed.out.find("150 frames in "), std::string::npos) << windowed.out << windowed.err;
    EXPECT_EQ(gameTime(windowed.out), gameTime(headless.out));
}

TEST(AutoplayRun, ADamagedTapeIsRefusedBeforeAnyFrame) {
    TempDir dir;
    const auto tape = dir / "run.rep";
    // Status 1 is expected here: 300 frames are too few to win every level, but the tape is still
    // written.
    ASSERT_EQ(runProgram({binary, "--headless", "--record", tape.string(), "--frames", "300"}).exitCode, 1);
    // Opening for in as well as out keeps the contents, where out alone would truncate the tape.
    // One byte is overwritten 12 from the end, so the length stays the same and only the contents
    // are wrong.
    std::fstream file(tape, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-12, std::ios::end);
    file.put('\x5a');
    file.close();
    auto result = runProgram({binary, "--headless", "--replay", tape.string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("the replay " + tape.string() + " is refused: damaged"), std::string::npos) << result.err;
    EXPECT_EQ(result.out.find(" frames in "), std::string::npos) << "it ran anyway:\n" << result.out;
}

} // namespace

namespace {

// What a player's store and the ad server may be like on the day: each run
// of the bot from fresh progress must give the same lines, digests included.
struct Weather {
    const char* name;
    std::vector<std::pair<std::string, float>> storedFloats;
    std::vector<std::pair<std::string, int>> storedInts;
    std::vector<std::pair<std::string, std::string>> storedTexts;
    // None passes no --ads-config at all, so the game is left with its stored or built-in choice;
    // the other three each pass an address that behaves differently.
    enum class Server { None, Up, Down, Silent } server;
};

// GoogleTest finds this through the namespace of Weather, so it must stay beside the type;
// otherwise a failure would not show the case by its name.
void PrintTo(const Weather& w, std::ostream* out) { *out << w.name; }

const Weather weathers[] = {
    {"InvertedLook", {}, {{"InvertY", 1}}, {}, Weather::Server::None},
    {"LowestSensitivity", {{"LookSensitivity", 0.2f}}, {}, {}, Weather::Server::None},
    {"HighestSensitivityWideViewBigHud",
     {{"LookSensitivity", 3.0f}, {"FieldOfView", 100.0f}, {"HudScale", 1.5f}},
     {{"TouchControls", 1}},
     {},
     Weather::Server::None},
    {"AdServerUp", {}, {}, {}, Weather::Server::Up},
    {"AdServerDown", {}, {}, {}, Weather::Server::Down},
    {"AdServerNeverAnswers", {}, {}, {}, Weather::Server::Silent},
    {"StoredServerDownAndInvertedLook",
     {},
     {{"InvertY", 1}},
     {{"AdsConfigBase", "http://127.0.0.1:9"}},
     Weather::Server::None},
};

struct BotWeather : ::testing::TestWithParam<Weather> {
    // The undisturbed run that each case is compared with: fresh data folder, no stored settings,
    // no ads option. The local static plays the whole game once, on the first call, and later
    // cases in the same process share the lines. If the program printed none, the list is empty
    // and the test stops at its first assertion.
    static std::vector<std::string>& calmRun() {
        static std::vector<std::string> lines = [] {
            TempDir data;
            return levelLines(runProgram({binary, "--headless", "--autoplay", "--data-dir", data.path().string()}).out);
        }();
        return lines;
    }
};

} // namespace

TEST_P(BotWeather, TheRunDependsOnItsSeedAndInputAlone) {
    const Weather& w = GetParam();
    const std::vector<std::string>& calm = calmRun();
    ASSERT_FALSE(calm.empty());
    TempDir data;
    {
        // The file name has to be the one the game opens in its data folder, or the stored values
        // would go unseen and the case would prove nothing. The block lets go of the store before
        // the game is started on the same file.
        auto store = engine::PrefsStore::open(data / "prefs.sqlite");
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : w.storedFloats) store->setFloat(key, value);
        for (const auto& [key, value] : w.storedInts) store->setInt(key, value);
        for (const auto& [key, value] : w.storedTexts) store->setString(key, value);
    }
    testing_support::LocalHttpServer server;
    const auto shipped =
        std::filesystem::path(BRASMOOR_SOURCE_DIR) / "data" / "ads" / "AdsXML" / "com.orvatek.brasmoor.xml";
    std::ifstream in(shipped);
    std::stringstream document;
    document << in.rdbuf();
    std::vector<std::string> args = {binary, "--headless", "--autoplay", "--data-dir", data.path().string()};
    switch (w.server) {
    case Weather::Server::None: break;
    case Weather::Server::Up:
        server.serve("/AdsXML/com.orvatek.brasmoor.xml", {200, document.str(), false});
        args.insert(args.end(), {"--ads-config", server.base()});
        break;
    case Weather::Server::Down:
        // A port that refuses connections makes the request fail at once, unlike Silent, where a
        // live server takes the request and leaves the game waiting.
        args.insert(
            args.end(),
            {"--ads-config", "http://127.0.0.1:" + std::to_string(testing_support::LocalHttpServer::refusingPort())});
        break;
    case Weather::Server::Silent:
        server.serve("/AdsXML/com.orvatek.brasmoor.xml", {200, "", true});
        args.insert(args.end(), {"--ads-config", server.base()});
        break;
    }
    const auto result = runProgram(args);
    EXPECT_EQ(levelLines(result.out), calm) << result.err;
}

INSTANTIATE_TEST_SUITE_P(AutoplayRun, BotWeather, ::testing::ValuesIn(weathers),
                         [](const auto& info) { return std::string(info.param.name); });
