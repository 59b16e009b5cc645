#pragma once
// A part of a texture in texture coordinates: (0,0) the top left, (1,1) the
// bottom right (rows run top to bottom, as Texture stores them).

namespace engine {

struct UvRect {
    float x = 0, y = 0, width = 1, height = 1;
    friend bool operator==(const UvRect&, const UvRect&) = default;
};

} // namespace engine
