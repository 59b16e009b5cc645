// The game's executable, run as a player or a script would run it.

#include "platform/store/PrefsStore.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

// Starts the built executable with chosen arguments and environment, then checks exit status,
// printed text and the files left behind. Temporary directories stand in for the data directory,
// the player's data home and the system's temporary directory, so a stray write shows up as an
// unexpected file. The later tests prepare a damaged store, leftovers of an interrupted save or a
// killed run first, and then check how the next start deals with them. namesIn and anyStartsWith
// inspect the directories for those tests.
const std::string binary = BRASMOOR_BINARY;

TEST(RunGame, HeadlessRunPlaysItsFramesAndSaysWhatItDid) {
    TempDir data;
    auto result = runProgram({binary, "--headless", "--frames", "120", "--data-dir", data.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("headless"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("120 frames"), std::string::npos) << result.out;
    EXPECT_TRUE(std::filesystem::exists(data.path() / "prefs.sqlite")) << "the store lives in the data directory";
}

TEST(RunGame, DemoLeavesThePlayersOwnSavesAlone) {
    TempDir home;
    // No --data-dir is given, so the program picks the place itself. With XDG_DATA_HOME pointing
    // at the temporary home, a write to the player's usual location would appear there.
    auto result = runProgram({binary, "--headless", "--frames", "600"}, {{"XDG_DATA_HOME", home.path().string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("the demo's own"), std::string::npos) << result.out;
    EXPECT_FALSE(std::filesystem::exists(home.path() / "brasmoor")) << "the demo wrote into the player's data home";
}

TEST(RunGame, UnknownSceneNamesTheScenesThereAre) {
    TempDir data;
    auto result = runProgram({binary, "--headless", "--scene", "Nowhere", "--data-dir", data.path().string()});
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(result.err.find("no scene named 'Nowhere'"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("the scenes are:"), std::string::npos) << result.err;
}

TEST(RunGame, BenchFramesPrintsTheFrameTimes) {
    testing_support::TempDir data;
    auto result = runProgram({binary, "--headless", "--bench-frames", "30", "--data-dir", data.path().string()});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("frame times: median "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(" fps over 30 frames"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("30 frames in"), std::string::npos) << result.out;
}

TEST(RunGame, HelpVersionAndBadOptions) {
    TempDir content;
    // The content directory is set to a known, empty one, so the line naming it can be compared in
    // full, and the help must print without any content to load.
    auto help = runProgram({binary, "--help"}, {{"BRASMOOR_CONTENT_DIR", content.path().string()}});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* part : {"--screenshot FILE", "--bench-frames N", "-v, --verbose", "BRASMOOR_LOG",
                             "SDL_GAMECONTROLLERCONFIG_FILE", "Exit status: 0", "; 2 for"})
        EXPECT_NE(help.out.find(part), std::string::npos) << part << " is not in the help\n" << help.out;
    EXPECT_NE(help.out.find("Content (levels, texts, ads, sounds): " + content.path().string() + "\n"),
              std::string::npos)
        << "the help names the content in use\n"
        << help.out;
    auto version = runProgram({binary, "--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("brasmoor ", 0), 0u) << version.out;
    auto bad = runProgram({binary, "--frames", "many"});
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.err.find("--frames"), std::string::npos);
}

TEST(RunGame, SaveToolRejectsWhatIsNotASave) {
    TempDir dir;
    auto result = runProgram({binary, "save", "show", (dir.path() / "missing.dat").string()});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_FALSE(result.err.empty());
}

// The window's renderer, with no display at all: the screenshot shows a
// lit scene, not one flat colour.
TEST(RunGame, OffscreenScreenshotShowsTheScene) {
    TempDir dir;
    const auto shot = dir.path() / "shot.png";
    // SDL's offscreen video driver and OpenAL Soft's null driver let the windowed path run on a
    // machine without display or sound device.
    auto result =
        runProgram({binary, "--frames", "30", "--data-dir", dir.path().string(), "--screenshot", shot.string()},
                   {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    int w = 0, h = 0, n = 0;
    // The final 3 asks for RGB whatever the file stores; n receives the file's own channel count
    // and is not used.
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "not a PNG";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::set<unsigned> colours;
    // Samples about 9500 of the 921600 pixels. Because 1280 is not a multiple of 97, the sampled
    // columns shift from row to row instead of repeating.
    for (int i = 0; i < w * h; i += 97)
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u) << "a blank or flat frame";
}

// Includes names that begin with a dot, which the leftovers test needs. The order is unspecified,
// so comparing the whole list is reliable just for a single entry.
std::vector<std::string> namesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename());
    return names;
}

bool anyStartsWith(const std::vector<std::string>& names, const std::string& prefix) {
    for (const auto& name : names)
        if (name.starts_with(prefix)) return true;
    return false;
}

// Paths the player gives are checked before any frame runs, and an empty one
// never means "the default".
TEST(RunGame, UnusablePathsAreRefusedUpFrontAndSayWhy) {
    TempDir home;
    std::filesystem::create_directory(home / "folder");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string says;
    };
    const std::string data = (home / "data").string();
    // The first case has an empty value and the other two have a usable data directory, so the
    // screenshot path is the one thing wrong with them.
    const Case cases[] = {
        {"empty data directory", {"--headless", "--frames", "1", "--data-dir", ""}, "--data-dir needs a value"},
        {"screenshot into a directory",
         {"--frames", "1", "--data-dir", data, "--screenshot", (home / "folder").string()},
         "Is a directory"},
        {"screenshot into a missing directory",
         {"--frames", "1", "--data-dir", data, "--screenshot", (home / "nowhere" / "shot.png").string()},
         "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = {binary};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // XDG_DATA_HOME points into the temporary home so that falling back to the default
        // location would create a brasmoor directory there, which is checked below.
        auto result = runProgram(
            argv,
            {{"XDG_DATA_HOME", home.path().string()}, {"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}});
        EXPECT_EQ(result.exitCode, 2) << result.out << result.err;
        EXPECT_NE(result.err.find(c.says), std::string::npos) << result.err;
        // The summary of a completed run contains this text, so its absence shows that the refusal
        // came first.
        EXPECT_EQ(result.out.find("frames in"), std::string::npos) << "the run went ahead: " << result.out;
        EXPECT_FALSE(std::filesystem::exists(home / "brasmoor")) << "the player's own data directory was used";
        // Checking the path must not leave a trial file behind in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(home / "folder"));
    }
}

TEST(RunGame, ADamagedSettingsStoreIsKeptAsideAndTheGameGoesOn) {
    TempDir data;
    // 8192 bytes of one letter have a plausible size but lack the header that SQLite expects at
    // the start of a database.
    std::ofstream(data / "prefs.sqlite") << std::string(8192, 'j');
    auto result = runProgram({binary, "--headless", "--frames", "10", "--data-dir", data.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("started with fresh settings"), std::string::npos) << result.err;
    EXPECT_TRUE(anyStartsWith(namesIn(data.path()), "prefs.sqlite.damaged-"));
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
}

TEST(RunGame, ASettingsStoreThatCannotBeMadeSaysWhatToDo) {
    TempDir data;
    // A directory under the store's name cannot be opened as a database file. Unlike the damaged
    // file above, it must stay where it is, and the run ends with status 1.
    std::filesystem::create_directory(data / "prefs.sqlite");
    auto result = runProgram({binary, "--headless", "--frames", "10", "--data-dir", data.path().string()});
    EXPECT_EQ(result.exitCode, 1) << result.err;
    EXPECT_NE(result.err.find("--data-dir"), std::string::npos) << "no way out offered: " << result.err;
    EXPECT_EQ(namesIn(data.path()), std::vector<std::string>{"prefs.sqlite"}) << "the directory in the way was moved";
}

// What a kill mid-save leaves is gone at the next start.
TEST(RunGame, TemporariesOfAnInterruptedSaveAreRemovedAtStart) {
    TempDir data;
    // Obtains the id of a process that has really ended, since the leftovers carry one in their
    // names. The child must be reaped with waitpid first: until then it is a zombie and its id
    // still counts as existing.
    const pid_t killed = ::fork();
    // _exit skips the exit handlers and stream buffers the child copied from the test program.
    if (killed == 0) ::_exit(0);
    ASSERT_GT(killed, 0);
    ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
    const std::string pid = std::to_string(killed);
    for (const std::string& name : {".LevelData.dat.tmp-" + pid + "-0", ".player.dat.tmp-" + pid + "-3"})
        std::ofstream(data / name) << "half a save";
    auto result = runProgram({binary, "--headless", "--frames", "1", "--data-dir", data.path().string()});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Both planted names begin with a dot, so one search covers them.
    EXPECT_FALSE(anyStartsWith(namesIn(data.path()), ".")) << "leftovers are still there";
}

// A demo, record or replay run killed before its end leaves its own data
// directory behind; the next such run removes it, and only it.
TEST(RunGame, DataDirectoriesOfKilledDemoRunsAreRemovedAtTheNextStart) {
    TempDir tmp;
    // Forked by hand, because the program has to be killed while it is still running. The wait
    // that follows polls up to 500 times at 10 ms, about 5 seconds, for the directory to appear.
    const pid_t killed = ::fork();
    // TMPDIR is set after the fork, so the test's own environment stays unchanged. The frame count
    // is large enough that the run will not end by itself first, and status 127 is reached just
    // when execl fails.
    if (killed == 0) {
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
        ::execl(binary.c_str(), binary.c_str(), "--headless", "--frames", "100000000", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ASSERT_GT(killed, 0);
    // Killed once its directory holds a store, as a player's Ctrl+\ or a crash would.
    for (int i = 0; i < 500 && !anyStartsWith(namesIn(tmp.path()), "brasmoor-demo-"); ++i) ::usleep(10'000);
    ::usleep(200'000);
    ::kill(killed, SIGKILL);
    // Reaping the child makes its id vanish before the next start, which can then tell that the
    // owner of the directory is gone.
    ASSERT_EQ(::waitpid(killed, nullptr, 0), killed);
    const auto left = namesIn(tmp.path());
    ASSERT_EQ(left.size(), 1u);
    // The directory's name carries the id of the process that made it, followed by a dash.
    ASSERT_EQ(left[0].rfind("brasmoor-demo-" + std::to_string(killed) + "-", 0), 0u) << left[0];
    // Shares the prefix but has no process id after it, so a cleanup that went by the prefix alone
    // would delete it.
    std::filesystem::create_directory(tmp / "brasmoor-demo-saves-of-my-own");

    auto result = runProgram({binary, "--headless", "--frames", "1"}, {{"TMPDIR", tmp.path().string()}});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Both the killed run's directory and the second run's own must be gone, leaving the decoy.
    EXPECT_EQ(namesIn(tmp.path()), std::vector<std::string>{"brasmoor-demo-saves-of-my-own"});
}

// A store SQLite will not write (or not even read) for its header alone: the
// game starts, keeps it aside, carries what it can, and what the run earns
// is saved. It stopped with advice about disk space, or lost every write.
TEST(RunGame, AStoreWhoseHeaderRefusesWritesIsReplacedAndTheRunsCashIsKept) {
    struct Case {
        const char* what;
        std::size_t offset;
        char value;
        int carriedCoins; // -1: nothing could be read
    };
    // Offset 18 is the write version in SQLite's file header, where a value above 2 makes the
    // database read-only, so the coins can still be carried over. Offset 47 is the low byte of the
    // schema format, where a value above 4 makes it unreadable, so nothing is carried.
    for (const Case& c : {Case{"unknown write version", 18, 7, 1000}, Case{"unknown schema format", 47, 12, -1}}) {
        SCOPED_TRACE(c.what);
        TempDir data;
        {
            // The inner scope destroys the store before its file is edited, so the open database
            // cannot write over the changed byte.
            auto store = engine::PrefsStore::open(data / "prefs.sqlite");
            ASSERT_NE(store, nullptr);
            store->setInt("coins", 1000);
        }
        {
            // Opening for both reading and writing keeps the contents; output mode alone would
            // truncate the file.
            std::fstream file(data / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(c.offset));
            file.put(c.value);
        }
        const auto result = runProgram({binary, "--headless", "--frames", "1", "--data-dir", data.path().string()});
        ASSERT_EQ(result.exitCode, 0) << result.err;
        EXPECT_NE(result.err.find("was damaged"), std::string::npos) << result.err;
        EXPECT_TRUE(anyStartsWith(namesIn(data.path()), "prefs.sqlite.damaged-"));
        {
            auto store = engine::PrefsStore::open(data / "prefs.sqlite");
            ASSERT_NE(store, nullptr);
            // -1 is the fallback for a missing key, so it tells "nothing carried" apart from any
            // amount of coins.
            EXPECT_EQ(store->getInt("coins", -1), c.carriedCoins);
            store->setInt("coins", 1000); // the bot's run starts from the same cash either way
        }
        const auto played = runProgram({binary, "--headless", "--autoplay", "--data-dir", data.path().string()});
        EXPECT_EQ(played.err.find("could not be saved"), std::string::npos) << played.err;
        // Searches from the end, because the cash after the last level played is the amount that
        // should be in the store.
        const auto at = played.out.rfind(", cash ");
        ASSERT_NE(at, std::string::npos) << played.out;
        // ", cash " is 7 characters long, and atoi stops at the first character that is not a
        // digit.
        const int earned = std::atoi(played.out.c_str() + at + 7);
        // Earning more than the starting 1000 matters: otherwise the last check could pass on the
        // old value with no write kept.
        EXPECT_GT(earned, 1000);
        // Opened anew after the program has ended, so the value comes from the file and not from
        // memory.
        auto store = engine::PrefsStore::open(data / "prefs.sqlite");
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->getInt("coins", -1), earned) << "the run's cash was not kept";
    }
}

} // namespace
