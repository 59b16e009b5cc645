#pragma once
// The GPU copies of the game's procedural textures. A texture is uploaded on
// first use and again when its version moves; copies of textures nobody
// holds any more are released by collect(). A plain white texture stands in
// for "no texture", so every draw can sample one.

#include "platform/render/Texture.h"

#include "platform/backend/sdl/GlApi.h"

#include <memory>
#include <unordered_map>

namespace engine {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL name for `texture`, or the white texture when it is null or empty.
    GLuint get(const std::shared_ptr<Texture>& texture);
    GLuint white();
    // Releases the copies of textures that were destroyed.
    void collect();
    std::size_t size() const { return entries_.size(); }

    // Uploads RGBA8 rows (top row first) into a new or existing GL texture;
    // with `mipmaps`, a picture seen small (a checker floor far away) does not shimmer.
    static GLuint upload(GLuint existing, int width, int height, const void* rgba, bool mipmaps = false);

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        GLuint name = 0;
        std::uint64_t version = 0;
    };
    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
};

} // namespace engine
