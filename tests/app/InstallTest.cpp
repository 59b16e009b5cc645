// The game as a player gets it from `cmake --install`: installed into a
// prefix of its own and started from elsewhere, without any pointer to the
// source tree, where the bot plays the tutorial and every level on the
// installed content alone.

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using testing_support::runProgram;
using testing_support::TempDir;

// The executable sits at the top of its build directory.
const std::filesystem::path buildDir = std::filesystem::path(BRASMOOR_BINARY).parent_path();

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Install, InstalledGameRunsFromAnyDirectoryOnItsOwnContent) {
    TempDir prefix;
    auto installed = runProgram({"/usr/bin/env", "cmake", "--install", buildDir.string(), "--prefix", prefix.path().string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;

    const auto share = prefix / "share";
    EXPECT_TRUE(std::filesystem::exists(prefix / "bin" / "brasmoor"));
    EXPECT_TRUE(std::filesystem::exists(share / "brasmoor" / "texts" / "en.json"));
    EXPECT_TRUE(std::filesystem::exists(share / "brasmoor" / "ads" / "AdsXML"));
    EXPECT_FALSE(std::filesystem::exists(share / "brasmoor" / "Content.cpp")) << "sources are not content";
    EXPECT_TRUE(std::filesystem::exists(share / "icons" / "hicolor" / "scalable" / "apps" / "brasmoor.svg"));
    const std::string desktop = fileText(share / "applications" / "brasmoor.desktop");
    EXPECT_NE(desktop.find("Exec=brasmoor"), std::string::npos) << desktop;
    EXPECT_NE(desktop.find("Icon=brasmoor"), std::string::npos) << desktop;

    TempDir data;
    auto run = runProgram({"/usr/bin/env", "-C", "/", "-u", "BRASMOOR_CONTENT_DIR", (prefix / "bin" / "brasmoor").string(),
                           "--headless", "--autoplay", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string contentLine = "content from " + (share / "brasmoor").string();
    EXPECT_NE(run.out.find(contentLine), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no texts"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("tutorial: every step done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": every level won"), std::string::npos) << run.out;
}

} // namespace
