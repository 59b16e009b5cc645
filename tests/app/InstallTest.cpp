// The game as a player gets it from `cmake --install`: installed into a
// prefix of its own and started from elsewhere, without any pointer to the
// source tree, where the bot plays the tutorial and every level on the
// installed content alone.

#include "tests/support/RunProgram.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <iostream>
#include <string>
#include <vector>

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
    auto installed =
        runProgram({"/usr/bin/env", "cmake", "--install", buildDir.string(), "--prefix", prefix.path().string()});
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
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
        EXPECT_TRUE(std::filesystem::exists(share / "icons" / "hicolor" / size / "apps" / "brasmoor.png")) << size;

    TempDir data;
    auto run =
        runProgram({"/usr/bin/env", "-C", "/", "-u", "BRASMOOR_CONTENT_DIR", (prefix / "bin" / "brasmoor").string(),
                    "--headless", "--autoplay", "--data-dir", data.path().string()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::string contentLine = "content from " + (share / "brasmoor").string();
    EXPECT_NE(run.out.find(contentLine), std::string::npos) << run.out;
    EXPECT_EQ(run.err.find("no texts"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("tutorial: every step done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": every level won"), std::string::npos) << run.out;
}

// The installed desktop entry, AppStream metainfo and manual page pass the
// checkers a distribution runs on them (each only where it is installed).
TEST(Install, DesktopFilesPassTheirValidators) {
    TempDir prefix;
    auto installed =
        runProgram({"/usr/bin/env", "cmake", "--install", buildDir.string(), "--prefix", prefix.path().string()});
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    const auto share = prefix / "share";
    struct Check {
        std::string tool;
        std::vector<std::string> argv;
    };
    const std::vector<Check> checks = {
        {"desktop-file-validate", {"desktop-file-validate", (share / "applications" / "brasmoor.desktop").string()}},
        {"appstreamcli",
         {"appstreamcli", "validate", "--no-net", "--pedantic",
          (share / "metainfo" / "com.orvatek.brasmoor.metainfo.xml").string()}},
        {"man", {"man", "--warnings", "-l", (share / "man" / "man6" / "brasmoor.6").string()}},
    };
    for (const auto& check : checks) {
        SCOPED_TRACE(check.tool);
        if (runProgram({"/bin/sh", "-c", "command -v " + check.tool}).exitCode != 0) {
            std::cout << check.tool << " is not installed: not checked\n";
            continue;
        }
        std::vector<std::string> argv = {"/usr/bin/env"};
        argv.insert(argv.end(), check.argv.begin(), check.argv.end());
        const auto result = runProgram(argv, {{"MANWIDTH", "80"}, {"MANPAGER", "cat"}});
        EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
        EXPECT_EQ(result.err.find("warning"), std::string::npos) << result.err;
    }
}

} // namespace

namespace {

// Every option the help lists is in the manual page too, so the two cannot
// drift apart as options come and go.
TEST(Install, TheManualPageNamesEveryOptionOfTheHelp) {
    const auto help = runProgram({BRASMOOR_BINARY, "--help"});
    ASSERT_EQ(help.exitCode, 0) << help.err;
    std::ifstream page(std::filesystem::path(BRASMOOR_SOURCE_DIR) / "packaging" / "brasmoor.6");
    std::stringstream text;
    text << page.rdbuf();
    std::string manual = text.str();
    // troff writes a hyphen of an option as "\-".
    for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;) manual.replace(at, 2, "-");
    std::istringstream words(help.out);
    for (std::string word; words >> word;) {
        if (word.rfind("--", 0) != 0 || word.size() < 3 || !std::isalpha(static_cast<unsigned char>(word[2]))) continue;
        const std::string option = word.substr(0, word.find_first_not_of("abcdefghijklmnopqrstuvwxyz-", 2));
        EXPECT_NE(manual.find(option), std::string::npos) << option << " is in --help but not in brasmoor.6";
    }
}

} // namespace
