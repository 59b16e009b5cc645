#pragma once
// The GL entry points: libepoxy's loader on the desktop (OpenGL 3.3 core or
// OpenGL ES 3.0), WebGL 2 through emscripten's OpenGL ES 3 headers in a
// browser. The renderer keeps to what both have and asks desktopGl() where
// they part.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
// Named for the desktop branches, which a browser never takes.
#define GL_BGRA 0x80E1
inline void glDepthRange(double nearest, double farthest) {
    glDepthRangef(static_cast<float>(nearest), static_cast<float>(farthest));
}
#else
#include <epoxy/gl.h>
#endif

namespace engine {

inline bool desktopGl() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return epoxy_is_desktop_gl();
#endif
}

} // namespace engine
