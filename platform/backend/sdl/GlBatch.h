#pragma once
// Streams textured or flat-coloured triangles (sprites, particles, lines,
// 3D text, the UI): vertices gather until the texture changes or the batch is
// flushed, then go to the GPU in one draw.

#include "platform/backend/sdl/GlShader.h"
#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <vector>

namespace engine {

struct BatchVertex {
    Vec3 position{0};
    Vec2 uv{0};
    Vec4 color{1};
};

class GlBatch {
public:
    GlBatch() = default;
    ~GlBatch();
    GlBatch(const GlBatch&) = delete;
    GlBatch& operator=(const GlBatch&) = delete;

    bool init();
    // Starts a run of draws seen through `viewProjection`.
    void begin(const Mat4& viewProjection);
    // 0: flat colour, no texture.
    void setTexture(GLuint texture);
    // A round dot with a soft edge in each quad (particles), worked out per
    // pixel: cheaper on a software rasteriser than fetching it from a texture.
    void setSoftDot() { setTexture(softDot); }
    // A quad from four corners in order around its edge, with their UVs.
    void quad(const Vec3 corners[4], const Vec2 uvs[4], const Color& color);
    void quad(const Vec3 corners[4], const Vec2 uvs[4], const Color colors[4]);
    void triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
    // Covers the whole target with `texture` as it is, untinted, from `uvLow`
    // at the bottom left to `uvHigh` at the top right: on a software driver
    // that costs less per pixel than a tinted quad.
    void copyPicture(GLuint texture, const Vec2& uvLow, const Vec2& uvHigh);
    void flush();
    long drawCalls() const { return drawCalls_; }

private:
    struct Program {
        GlShader shader;
        GLint viewProjection = -1, texture = -1;
        bool tried = false, ready = false;
    };
    enum class Kind { Flat, Textured, SoftDot, Copy };
    static constexpr GLuint softDot = ~0u; // no texture name is this
    Program* program(Kind kind);

    Program programs_[4];
    Mat4 viewProjection_{1};
    GLuint vao_ = 0, buffer_ = 0;
    GLuint boundTexture_ = 0;
    bool copying_ = false; // the vertices gathered are a copyPicture's
    std::vector<BatchVertex> vertices_;
    long drawCalls_ = 0;
};

} // namespace engine
