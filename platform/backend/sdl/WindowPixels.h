#pragma once
// The pixels a window is drawn into. On a desktop they are the window's own,
// and a render scale below 1 draws the 3D view smaller and copies it onto
// them. In a browser the canvas has a resolution of its own, which the
// browser stretches onto the page as it composites the page anyway: there
// the render scale sets that resolution (the screen's pixels per page pixel,
// times the scale), so the view, the UI and the browser's copy of the canvas
// all get cheaper together, and no copy of the view is added.

#include "platform/core/Math.h"

struct SDL_Window;

namespace engine {

// Whether the render scale sets the window's own resolution (in a browser).
bool renderScaleSetsWindowPixels();

// The smallest render scale worth having: in a browser, the one that leaves
// the canvas a pixel for each of the page's (fewer, and its text blurs); no
// limit (0) on a desktop, where the UI keeps the window's pixels.
float smallestRenderScale();

// The window's size in the pixels drawn into.
Vec2 windowPixels(SDL_Window* window);

// Where the render scale sets the window's resolution, makes it follow the
// scale and the window's size on the page; before each frame is drawn.
void fitWindowPixels(SDL_Window* window, float scale);

} // namespace engine
