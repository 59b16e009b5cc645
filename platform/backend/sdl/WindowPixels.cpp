/*
 * Measures the window in drawable pixels, 0 by 0 for a null window; the render scale never changes
 * that size.
 */
#include "platform/backend/sdl/WindowPixels.h"

#include <SDL.h>

namespace engine {

bool renderScaleSetsWindowPixels() { return false; }

float smallestRenderScale() { return 0; }

Vec2 windowPixels(SDL_Window* window) {
    int w = 0, h = 0;
    if (window) SDL_GL_GetDrawableSize(window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void fitWindowPixels(SDL_Window*, float) {}

} // namespace engine
