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
    // OpenGL ES 3.0 (what phones have) instead of desktop OpenGL 3.3 core;
    // desktop GL falls back to ES by itself when 3.3 core is not there.
    bool gles = false;
};

} // namespace engine
