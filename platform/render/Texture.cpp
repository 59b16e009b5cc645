/*
 * Fills RGBA8 pictures in memory, four bytes a pixel, row by row from the top. The factories
 * allocate a square picture, then overwrite it through setPixel, which converts each colour to
 * bytes and moves the version. Reads and writes outside the picture are harmless.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping first keeps overbright values from wrapping: 1.2 gives 255, and 0.5 gives 127.5,
// rounded to 128.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
} // namespace

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) setPixel(x, y, fill);
    // The fill bumped the version once per pixel; a new picture starts at 1 again.
    version_ = 1;
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return {pixels_[i] / 255.0f, pixels_[i + 1] / 255.0f, pixels_[i + 2] / 255.0f, pixels_[i + 3] / 255.0f};
}

void Texture::setPixel(int x, int y, Color c) {
    // An ignored write leaves the version alone, so it causes no new upload.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = toByte(c.r), pixels_[i + 1] = toByte(c.g), pixels_[i + 2] = toByte(c.b), pixels_[i + 3] = toByte(c.a);
    ++version_;
}

std::shared_ptr<Texture> Texture::solid(Color color, int size) { return std::make_shared<Texture>(size, size, color); }

std::shared_ptr<Texture> Texture::checker(Color a, Color b, int size, int cells) {
    auto t = std::make_shared<Texture>(size, size);
    // At least one pixel, since the loop divides by it. Size 10 with 4 cells gives 2-pixel
    // squares, so five per row.
    const int cell = std::max(1, size / std::max(cells, 1));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->setPixel(x, y, ((x / cell + y / cell) % 2) ? b : a);
    return t;
}

std::shared_ptr<Texture> Texture::circle(Color color, int size) {
    auto t = std::make_shared<Texture>(size, size, Color::clear());
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
            // Distance from the centre to the pixel's middle, 1 at the rim. Opacity is full up to
            // two thirds, then fades: 0.8 gives 0.6.
            const float d = std::sqrt(dx * dx + dy * dy) / r;
            t->setPixel(x, y, color.withAlpha(color.a * std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f)));
        }
    return t;
}

std::shared_ptr<Texture> Texture::verticalGradient(Color top, Color bottom, int size) {
    auto t = std::make_shared<Texture>(size, size);
    // Dividing by size - 1 makes the last row exactly `bottom`; a one-pixel picture gets `top`.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y,
                        Color::lerp(top, bottom, static_cast<float>(y) / static_cast<float>(std::max(size - 1, 1))));
    return t;
}

} // namespace engine
