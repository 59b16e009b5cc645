/*
 * Loads a saved picture into packed 8-bit RGB and answers questions about its pixels, so tests can
 * compare them with colours the engine was given as floats. Expected colours go through the same
 * rounding to 0..255, and closeness is judged by one measure throughout, the largest channel
 * difference.
 */
#pragma once
// Reading back the screenshots the windowed backend writes.

#include "platform/render/Color.h"

#include <stb/stb_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace backend_test {

struct Rgb {
    int r = 0, g = 0, b = 0;
    // Rounds to the nearest step: 0.5 * 255 = 127.5 becomes 128.
    static Rgb of(const engine::Color& c) {
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
    // The largest difference in one channel, not a sum: (255, 128, 128) and (255, 126, 131) are 3
    // apart.
    int distance(const Rgb& o) const { return std::max({std::abs(r - o.r), std::abs(g - o.g), std::abs(b - o.b)}); }
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;

    // A file that cannot be read gives an empty picture, so check the width before reading pixels.
    static Picture load(const std::filesystem::path& file) {
        Picture p;
        int channels = 0;
        if (unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 3)) {
            p.rgb.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 3);
            stbi_image_free(data);
        }
        return p;
    }
    // x and y must lie inside the picture. Rows run from the top, three bytes a pixel.
    Rgb at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
        return {rgb[i], rgb[i + 1], rgb[i + 2]};
    }
    Rgb at(float x, float y) const { return at(static_cast<int>(x), static_cast<int>(y)); }
    std::size_t distinctColours() const {
        std::set<std::uint32_t> seen;
        for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
            seen.insert(static_cast<std::uint32_t>(rgb[i]) << 16 | static_cast<std::uint32_t>(rgb[i + 1]) << 8 |
                        rgb[i + 2]);
        return seen.size();
    }
    // Pixels in a rectangle within `tolerance` of a colour.
    int count(int x0, int y0, int w, int h, const Rgb& colour, int tolerance) const {
        int n = 0;
        // The rectangle is clipped to the picture, so it may reach past the edges.
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x)
                if (at(x, y).distance(colour) <= tolerance) ++n;
        return n;
    }
};

} // namespace backend_test
