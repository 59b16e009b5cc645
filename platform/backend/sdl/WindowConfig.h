#pragma once
// How the game's window is opened.

#include <span>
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
    // Keep every frame readable for saveScreenshot: drawn into an offscreen
    // buffer and copied to the window. Without it the frame goes straight
    // into the window (one full-screen copy less per frame).
    bool readBack = false;
    // A PNG image for the window manager's icon; none when empty.
    std::span<const unsigned char> iconPng;
};

} // namespace engine
