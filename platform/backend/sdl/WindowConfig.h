#pragma once
// How the game's window is opened.

#include <string>

namespace engine {

struct WindowConfig {
    std::string title = "Brasmoor";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

} // namespace engine
