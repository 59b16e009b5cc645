#include "platform/backend/sdl/GlTextureCache.h"

namespace engine {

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
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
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
