// Opening web pages: which addresses leave the game, and that the desktop
// launcher hands the address over as one argument without a shell.
#include "platform/net/UrlOpener.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

using namespace engine;
using testing_support::TempDir;
using testing_support::TestWorld;

TEST(UrlOpener, OpensOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool opened;
    };
    const Case cases[] = {
        {"https://store.example.org/store/apps/developer?id=Orvatek+Studio", true},
        {"http://example.org", true},
        {"HTTPS://example.org/x", true},
        {"file:///etc/passwd", false},
        {"/usr/bin/xterm", false},
        {"--help", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path-without-host", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--new-window", false},
        {"", false},
    };
    std::vector<std::string> opened;
    TestWorld world;
    auto& opener = world.engine().system<UrlOpener>();
    opener.setLauncher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(opener.openUrl(c.url), c.opened) << c.url;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.url;
    }
}

TEST(UrlOpener, ReportsALauncherThatFails) {
    TestWorld world;
    auto& opener = world.engine().system<UrlOpener>();
    opener.setLauncher([](const std::string&) { return false; });
    EXPECT_FALSE(opener.openUrl("https://example.org"));
    EXPECT_TRUE(world.log().contains("Couldn't open URL: https://example.org"));
}

// xdg-open ends in failure where no browser is set up: the game is told, so
// it can say so on screen.
TEST(UrlOpener, TellsWhenXdgOpenFindsNoBrowser) {
    TempDir bin;
    {
        std::ofstream script(bin.path() / "xdg-open");
        script << "#!/bin/sh\nexit 3\n";
    }
    std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);
    std::vector<std::string> told;
    {
        TestWorld world;
        auto& opener = world.engine().system<UrlOpener>();
        opener.onFailure = [&](const std::string& url) { told.push_back(url); };
        EXPECT_TRUE(opener.openUrl("https://example.org/games"));
        // The stand-in runs on the wall clock, not the world's: wait for it in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (told.empty() && std::chrono::steady_clock::now() < deadline) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    setenv("PATH", oldPath.c_str(), 1);
    EXPECT_EQ(told, std::vector<std::string>{"https://example.org/games"});
}

// A stand-in xdg-open on PATH writes out the arguments it was given. Shell
// syntax in the address must arrive as text, never run.
TEST(UrlOpener, DesktopLauncherPassesTheAddressAsOneArgument) {
    TempDir bin;
    const auto record = bin.path() / "args.txt";
    const auto ranShell = bin.path() / "ran";
    {
        std::ofstream script(bin.path() / "xdg-open");
        script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > '" << record.string() << ".tmp'\n"
               << "mv '" << record.string() << ".tmp' '" << record.string() << "'\n";
    }
    std::filesystem::permissions(bin.path() / "xdg-open", std::filesystem::perms::owner_all);
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (bin.path().string() + ":" + oldPath).c_str(), 1);

    const std::string url = "https://example.org/?q=$(touch${IFS}" + ranShell.string() + ")&x=`id`;true";
    {
        TestWorld world;
        EXPECT_TRUE(world.engine().system<UrlOpener>().openUrl(url));
        // The stand-in runs on the wall clock, not the world's: wait for it in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!std::filesystem::exists(record) && std::chrono::steady_clock::now() < deadline) {
            world.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    setenv("PATH", oldPath.c_str(), 1);

    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    EXPECT_EQ(got.str(), "1|" + url + "|");
    EXPECT_FALSE(std::filesystem::exists(ranShell));
}
