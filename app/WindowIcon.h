#pragma once
// The window's icon: the 64-pixel PNG drawn from packaging/brasmoor.svg at
// build time and carried in the executable, so the window has it wherever
// the game was installed (empty when the build had no SVG renderer).

#include <span>

std::span<const unsigned char> windowIcon();
