// The window carries the game's icon, as a window manager reads it.

#include "app/WindowIcon.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "tests/platform/backend/XvfbDisplay.h"
#include "tests/support/RunProgram.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <sstream>

namespace {

using testing_support::runProgram;

// The X window id of the top-level window with that title, from xwininfo.
std::string windowId(const std::string& display, const std::string& title) {
    // Going through env finds xwininfo on the PATH. -children lists just the root's direct
    // children, which is enough here because no window manager runs on the private server to wrap
    // the window in a frame.
    const auto tree = runProgram({"/usr/bin/env", "xwininfo", "-display", display, "-root", "-children"});
    std::istringstream lines(tree.out);
    for (std::string line; std::getline(lines, line);) {
        // xwininfo prints titles in double quotes, so matching with the quotes keeps out a window
        // whose longer title merely contains this one.
        if (line.find("\"" + title + "\"") == std::string::npos) continue;
        std::istringstream words(line);
        std::string id;
        // The id is the first word of the line, and >> skips the indentation before it.
        words >> id;
        return id;
    }
    // An empty id means that no line matched, which is also the result when xwininfo printed
    // nothing.
    return {};
}

TEST(WindowIcon, TheWindowManagerReadsTheGamesIconOffTheWindow) {
    if (std::system("command -v xprop >/dev/null && command -v xwininfo >/dev/null") != 0)
        GTEST_SKIP() << "no xprop/xwininfo (x11-utils) here";
    testing_support::XvfbDisplay xvfb;
    if (!xvfb.ok()) GTEST_SKIP() << "Xvfb cannot start here: " << xvfb.error();
    // SDL reads both variables when its video part starts, so they must be set before the backend
    // is created.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", xvfb.display().c_str(), 1);

    engine::WindowConfig config;
    config.title = "Brasmoor icon check";
    config.iconPng = windowIcon();
    ASSERT_FALSE(config.iconPng.empty()) << "the build draws the icon from packaging/brasmoor.svg";
    auto video = engine::SdlVideoBackend::create(config);
    ASSERT_TRUE(video);
    SDL_PumpEvents(); // sends the window's properties to the server

    const std::string id = windowId(xvfb.display(), config.title);
    ASSERT_FALSE(id.empty())
        << "no window titled " << config.title << " in\n"
        << runProgram({"/usr/bin/env", "xwininfo", "-display", xvfb.display(), "-root", "-children"}).out;
    // xprop heads each image in the property with its size, so finding this heading shows that a
    // 64 x 64 icon is among them; the pixels are not compared.
    const auto icon = runProgram({"/usr/bin/env", "xprop", "-display", xvfb.display(), "-id", id, "_NET_WM_ICON"});
    EXPECT_NE(icon.out.find("Icon (64 x 64)"), std::string::npos) << icon.out << icon.err;
    // Closes the window while its X server still runs, since xvfb is destroyed only at the end of
    // the test.
    video.reset();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
}

} // namespace
