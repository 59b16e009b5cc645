/*
 * Gathers triangles on the CPU and draws them with one of four small shader programs, picked at
 * flush time from the texture set and the copy flag. begin() and setTexture() flush before they
 * change the state the gathered vertices depend on, so a caller sets view and texture first, adds
 * quads or triangles, and ends with flush(). init() must succeed before anything is drawn, and a
 * GL context must be current throughout, the destructor included.
 */
#include "platform/backend/sdl/GlBatch.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>

namespace engine {

namespace {

const char* vertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Four programs come from this one source: program() puts a #define in front, and the shader
// builder puts the version line before that, as GLSL wants it first. The soft dot's alpha at five
// sixths of the radius is (1 - 5/6) * 3 = 0.5.
const char* fragmentSource = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
#if defined(COPY)
    fragColor = texture(uTexture, vUv);
#elif defined(TEXTURED)
    fragColor = vColor * texture(uTexture, vUv);
#elif defined(SOFT_DOT)
    // Solid inside two thirds of the radius, fading to nothing at the edge.
    float edge = clamp((1.0 - length(vUv * 2.0 - 1.0)) * 3.0, 0.0, 1.0);
    fragColor = vec4(vColor.rgb, vColor.a * edge);
#else
    fragColor = vColor;
#endif
}
)";

} // namespace

GlBatch::~GlBatch() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

GlBatch::Program* GlBatch::program(Kind kind) {
    // Built on first use, so a frame without flat quads never waits for it.
    Program& p = programs_[static_cast<int>(kind)];
    // A failed build is remembered too, so a broken shader is compiled and logged once and not at
    // each flush.
    if (p.tried) return p.ready ? &p : nullptr;
    p.tried = true;
    static const char* const defines[] = {"", "#define TEXTURED\n", "#define SOFT_DOT\n", "#define COPY\n"};
    static const char* const names[] = {"batch, flat", "batch", "batch, soft dot", "batch, copy"};
    const std::string fragment = std::string(defines[static_cast<int>(kind)]) + fragmentSource;
    if (!p.shader.build(names[static_cast<int>(kind)], vertexSource, fragment.c_str())) return nullptr;
    p.viewProjection = p.shader.uniform("uViewProjection");
    p.texture = p.shader.uniform("uTexture");
    p.ready = true;
    return &p;
}

bool GlBatch::init() {
    // Only the textured program is needed to start; if another fails later, flush() drops the
    // vertices that wanted it.
    if (!program(Kind::Textured)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(BatchVertex));
    glEnableVertexAttribArray(0);
    // The pointer call records the buffer bound at that moment in the vertex array, so flush() can
    // refill the buffer without setting the layout again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(BatchVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(BatchVertex, color)));
    glBindVertexArray(0);
    vertices_.reserve(6 * 1024);
    return true;
}

void GlBatch::begin(const Mat4& viewProjection) {
    flush();
    viewProjection_ = viewProjection;
}

void GlBatch::setTexture(GLuint texture) {
    if (texture == boundTexture_) return;
    flush();
    boundTexture_ = texture;
}

void GlBatch::quad(const Vec3 corners[4], const Vec2 uvs[4], const Color& color) {
    const Color colors[4] = {color, color, color, color};
    quad(corners, uvs, colors);
}

void GlBatch::quad(const Vec3 corners[4], const Vec2 uvs[4], const Color colors[4]) {
    BatchVertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = {corners[i], uvs[i], colors[i].toVec4()};
    // Both triangles share the diagonal from corner 0 to corner 2, which is why the corners must
    // go around the edge: in zigzag order the quad would fold over itself.
    triangle(v[0], v[1], v[2]);
    triangle(v[0], v[2], v[3]);
}

void GlBatch::triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    vertices_.push_back(a);
    vertices_.push_back(b);
    vertices_.push_back(c);
}

void GlBatch::copyPicture(GLuint texture, const Vec2& uvLow, const Vec2& uvHigh) {
    // The identity view makes the corners clip coordinates. It stays set afterwards, so the next
    // draws need their own begin().
    begin(Mat4{1});
    setTexture(texture);
    static const Vec3 corners[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const Vec2 uvs[4] = {uvLow, {uvHigh.x, uvLow.y}, uvHigh, {uvLow.x, uvHigh.y}};
    quad(corners, uvs, Color::white());
    // Set after begin() and setTexture(), whose flushes would otherwise draw older vertices with
    // the copy program and clear the flag.
    copying_ = true;
    flush();
}

void GlBatch::flush() {
    if (vertices_.empty()) return;
    // Flat colour (no texture) costs no texture fetch per pixel.
    const Kind kind = copying_     ? Kind::Copy
        : boundTexture_ == softDot ? Kind::SoftDot
        : boundTexture_            ? Kind::Textured
                                   : Kind::Flat;
    copying_ = false;
    Program* p = program(kind);
    if (!p) {
        vertices_.clear();
        return;
    }
    p->shader.use();
    glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection_));
    if (kind == Kind::Textured || kind == Kind::Copy) {
        glUniform1i(p->texture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, boundTexture_);
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each time, so the driver need not wait for the last draw.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(BatchVertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    glBindVertexArray(0);
    vertices_.clear();
    ++drawCalls_;
}

} // namespace engine
