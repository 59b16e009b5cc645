// The game's executable, run as a player or a script would run it.

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <stb/stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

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

TEST(RunGame, HelpVersionAndBadOptions) {
    auto help = runProgram({binary, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--screenshot FILE"), std::string::npos);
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
    auto result = runProgram({binary, "--frames", "30", "--data-dir", dir.path().string(), "--screenshot", shot.string()},
                             {{"SDL_VIDEODRIVER", "offscreen"}, {"ALSOFT_DRIVERS", "null"}});
    ASSERT_EQ(result.exitCode, 0) << result.out << result.err;
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr) << "not a PNG";
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::set<unsigned> colours;
    for (int i = 0; i < w * h; i += 97)
        colours.insert(pixels[i * 3] << 16 | pixels[i * 3 + 1] << 8 | pixels[i * 3 + 2]);
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u) << "a blank or flat frame";
}

} // namespace
