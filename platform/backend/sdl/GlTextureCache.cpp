#include "platform/backend/sdl/GlTextureCache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

namespace {

// The next smaller level of a mip chain: each pixel the mean of the (up to)
// 2x2 pixels it covers. Made here rather than by glGenerateMipmap, which on a
// software rasteriser builds and compiles a blit shader on its first call:
// tens of milliseconds of the first frame for a handful of small pictures.
std::vector<std::uint8_t> halve(const std::uint8_t* from, int width, int height, int& outWidth, int& outHeight) {
    outWidth = std::max(1, width / 2);
    outHeight = std::max(1, height / 2);
    std::vector<std::uint8_t> to(static_cast<std::size_t>(outWidth) * static_cast<std::size_t>(outHeight) * 4);
    const auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            from[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                 static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int c = 0; c < 4; ++c)
                to[(static_cast<std::size_t>(y) * static_cast<std::size_t>(outWidth) + static_cast<std::size_t>(x)) *
                       4 +
                   static_cast<std::size_t>(c)] =
                    static_cast<std::uint8_t>((at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c) + 2) / 4);
        }
    return to;
}

} // namespace

GlTextureCache::~GlTextureCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.name);
    if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextureCache::upload(GLuint existing, int width, int height, const void* rgba, bool mipmaps) {
    GLuint name = existing;
    if (!name) glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    int levels = 1;
    if (mipmaps) {
        std::vector<std::uint8_t> level;
        const auto* pixels = static_cast<const std::uint8_t*>(rgba);
        for (int w = width, h = height; w > 1 || h > 1; ++levels) {
            int smallerW = 0, smallerH = 0;
            level = halve(pixels, w, h, smallerW, smallerH);
            w = smallerW, h = smallerH;
            glTexImage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
            pixels = level.data();
        }
    }
    // An existing texture may have had more levels than this one needs.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
}

GLuint GlTextureCache::white() {
    if (!white_) {
        const unsigned char pixel[4] = {255, 255, 255, 255};
        white_ = upload(0, 1, 1, pixel);
    }
    return white_;
}

GLuint GlTextureCache::get(const std::shared_ptr<Texture>& texture) {
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return white();
    Entry& e = entries_[texture.get()];
    // The address may belong to a new texture if the old one died since.
    const bool sameOwner = !e.owner.expired() && e.owner.lock() == texture;
    if (!sameOwner || e.version != texture->version()) {
        if (!sameOwner && e.name) {
            glDeleteTextures(1, &e.name);
            e.name = 0;
        }
        e.name = upload(e.name, texture->width(), texture->height(), texture->pixels().data(), true);
        e.owner = texture;
        e.version = texture->version();
    }
    return e.name;
}

void GlTextureCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
