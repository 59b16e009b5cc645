#include "platform/backend/sdl/WindowPixels.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The page's canvas, as SDL names it.
constexpr const char* canvas = "#canvas";

} // namespace

bool renderScaleSetsWindowPixels() { return true; }

float smallestRenderScale() {
    const double ratio = emscripten_get_device_pixel_ratio();
    return ratio > 1 ? static_cast<float>(1 / ratio) : 1.0f;
}

// The canvas's own size: SDL's answer is the page size times the screen's
// pixel ratio, whatever the canvas was set to since.
Vec2 windowPixels(SDL_Window*) {
    int w = 0, h = 0;
    emscripten_get_canvas_element_size(canvas, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void fitWindowPixels(SDL_Window*, float scale) {
    double pageW = 0, pageH = 0;
    if (emscripten_get_element_css_size(canvas, &pageW, &pageH) != EMSCRIPTEN_RESULT_SUCCESS) return;
    const double ratio = emscripten_get_device_pixel_ratio() * scale;
    const int w = std::max(1, static_cast<int>(std::lround(pageW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(pageH * ratio)));
    int nowW = 0, nowH = 0;
    emscripten_get_canvas_element_size(canvas, &nowW, &nowH);
    // Setting a canvas's size clears it and makes its buffers anew: only on a change.
    if (nowW != w || nowH != h) emscripten_set_canvas_element_size(canvas, w, h);
}

} // namespace engine
