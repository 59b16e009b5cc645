#pragma once
// An RGBA8 picture made in code (the game ships no image files). The video
// backend uploads it on first use and again whenever `version` moves.

#include "platform/render/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture {
public:
    Texture() = default;
    Texture(int width, int height, Color fill = Color::white());

    // Procedural pictures for sprites, icons and overlays.
    static std::shared_ptr<Texture> solid(Color color, int size = 4);
    static std::shared_ptr<Texture> checker(Color a, Color b, int size = 64, int cells = 8);
    static std::shared_ptr<Texture> circle(Color color, int size = 64); // soft-edged disc on transparent
    static std::shared_ptr<Texture> verticalGradient(Color top, Color bottom, int size = 64);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; } // rows top to bottom
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color c); // bumps the version
    std::uint64_t version() const { return version_; }
    void touch() { ++version_; }

    std::string name;

private:
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

} // namespace engine
