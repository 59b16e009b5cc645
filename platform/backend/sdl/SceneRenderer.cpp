#include "platform/backend/sdl/SceneRenderer.h"

#include "platform/backend/sdl/GlBatch.h"
#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/TextRasterizer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/FarModel.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/ParticleFill.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <cmath>

namespace engine {

namespace {

// Each instance brings its own model and normal matrices, so every copy of a
// mesh in one material is one draw. Ambient and directional light are worked
// out per vertex (flat faces come out the same as per pixel, and it is most
// of the fill cost on a software rasteriser); only point lights, which fall
// off across a face, are per pixel, and only when there are any.
const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in mat3 aNormalMatrix;
layout(location = 10) in vec4 aColor;
uniform mat4 uViewProjection;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform vec3 uDirToLight[8];
uniform vec3 uDirColor[8];
#ifdef VERTEX_POINT_LIGHTS
uniform vec3 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointInverseRange[POINT_LIGHTS];
#endif
// Only what the fragment variant reads is passed on: every output is set up
// and interpolated for each triangle, and a scene of many small meshes is
// bound by that work on a software rasteriser.
#ifdef PIXEL_POINT_LIGHTS
out vec3 vWorldPosition;
FACE out vec3 vNormal;
out vec3 vTint;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
// The light reaching the face, times the vertex colour. Back faces are
// culled, so only the front is ever lit.
FACE out vec3 vLight;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vec3 n = normalize(aNormalMatrix * aNormal);
#ifdef PIXEL_POINT_LIGHTS
    vWorldPosition = world.xyz;
    vNormal = n;
    vTint = aColor.rgb;
#endif
#ifdef TEXTURED
    vUv = aUv;
#endif
    vec3 light = uUnlit != 0 ? vec3(1.0) : uAmbient;
#if DIRECTIONAL_LIGHTS > 0
    if (uUnlit == 0) {
        // The count is fixed per variant, so the loop unrolls: a loop that
        // stops at a uniform runs masked on every vertex of a software pipeline.
        for (int i = 0; i < DIRECTIONAL_LIGHTS; ++i) light += uDirColor[i] * max(dot(n, uDirToLight[i]), 0.0);
    }
#endif
#ifdef VERTEX_POINT_LIGHTS
    if (uUnlit == 0) {
        for (int i = 0; i < POINT_LIGHTS; ++i)
            light += pointLight(n, uPointPosition[i] - world.xyz, uPointColor[i], uPointInverseRange[i]);
    }
#endif
    vLight = light * aColor.rgb;
    gl_Position = uViewProjection * world;
}
)";

// Compiled in variants (TEXTURED, PIXEL_POINT_LIGHTS, and FACE, which is
// `flat` for materials with flat faces, so that each triangle takes its last
// vertex's light and normal): a software rasteriser runs both sides of a
// branch, so a texture fetch or a light loop behind a uniform still costs
// every pixel. The point light loops run over a fixed POINT_LIGHTS slots and
// unroll: indexing the light arrays by a counter that stops at a uniform
// makes the software pipeline gather each light, lane by lane.
const char* litFragment = R"(
#ifdef PIXEL_POINT_LIGHTS
in vec3 vWorldPosition;
FACE in vec3 vNormal;
in vec3 vTint;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
FACE in vec3 vLight;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform sampler2D uTexture;
#ifdef PIXEL_POINT_LIGHTS
uniform vec3 uPointPosition[POINT_LIGHTS];
uniform vec3 uPointColor[POINT_LIGHTS];
uniform float uPointInverseRange[POINT_LIGHTS];
#endif
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    vec3 light = vLight;
#ifdef PIXEL_POINT_LIGHTS
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        for (int i = 0; i < POINT_LIGHTS; ++i)
            light += vTint * pointLight(n, uPointPosition[i] - vWorldPosition, uPointColor[i], uPointInverseRange[i]);
    }
#endif
    fragColor = vec4(base.rgb * light + uEmission, base.a);
}
)";

// What a point light adds to a surface with normal `n`, `toLight` from it:
// falling off to nothing at its range, in one square root per light.
const char* pointLightFunction = R"(
vec3 pointLight(vec3 n, vec3 toLight, vec3 color, float inverseRange) {
    float d2 = max(dot(toLight, toLight), 1e-8);
    float inverseD = inversesqrt(d2);
    float fall = clamp(1.0 - d2 * inverseD * inverseRange, 0.0, 1.0);
    return color * (max(dot(n, toLight), 0.0) * inverseD * fall * fall);
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

Vec3 transformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1)); }

// Corner `i` (0 to 7) of the box from `low` to `high`: bits 0, 1 and 2 pick the high x, y and z.
Vec3 boxCorner(const Vec3& low, const Vec3& high, int i) {
    return {i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z};
}

} // namespace

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool SceneRenderer::init() {
    glGenBuffers(1, &instanceBuffer_);
    return true;
}

int SceneRenderer::pointSlotClass(int points) {
    // Slots in powers of two: 1, 2, 4 or 8.
    int slotClass = 0;
    while ((1 << slotClass) < points && slotClass < 3) ++slotClass;
    return slotClass;
}

SceneRenderer::LitProgram* SceneRenderer::litProgram(bool textured, PointLighting points, bool flatFaces,
                                                     int directionalLights) {
    // Each variant is built on the first frame that needs it, not at start:
    // a scene without textured meshes or point lights never waits for those,
    // and one with a single sun builds only the one-sun variants.
    // Per pixel, only the nearest light (see pointLightingFor).
    const int slotClass = points == PointLighting::PerVertex ? pointSlotClass(lights_.points) : 0;
    LitProgram& p = lit_[textured ? 1 : 0][static_cast<int>(points)][slotClass][flatFaces ? 1 : 0]
                        [std::clamp(directionalLights, 0, maxLightsPerKind)];
    if (p.tried) return p.ready ? &p : nullptr;
    p.tried = true;
    p.pointSlots = points == PointLighting::None ? 0 : 1 << slotClass;
    const std::string pointDefine = points == PointLighting::None
        ? ""
        : std::string(points == PointLighting::PerPixel ? "#define PIXEL_POINT_LIGHTS\n"
                                                        : "#define VERTEX_POINT_LIGHTS\n") +
            "#define POINT_LIGHTS " + std::to_string(p.pointSlots) + "\n";
    const std::string defines = std::string(textured ? "#define TEXTURED\n" : "") + pointDefine +
        (flatFaces ? "#define FACE flat\n" : "#define FACE\n") + "#define DIRECTIONAL_LIGHTS " +
        std::to_string(directionalLights) + "\n";
    const std::string vertex = defines + pointLightFunction + litVertex,
                      fragment = defines + pointLightFunction + litFragment;
    if (!p.shader.build("lit", vertex.c_str(), fragment.c_str())) {
        Log::error("Video: the mesh shader does not build on this driver; meshes are not drawn");
        return nullptr;
    }
    auto& u = p.u;
    u.viewProjection = p.shader.uniform("uViewProjection");
    u.color = p.shader.uniform("uColor");
    u.emission = p.shader.uniform("uEmission");
    u.unlit = p.shader.uniform("uUnlit");
    u.ambient = p.shader.uniform("uAmbient");
    u.texture = p.shader.uniform("uTexture");
    u.dirToLight = p.shader.uniform("uDirToLight");
    u.dirColor = p.shader.uniform("uDirColor");
    u.pointPosition = p.shader.uniform("uPointPosition");
    u.pointColor = p.shader.uniform("uPointColor");
    u.pointInverseRange = p.shader.uniform("uPointInverseRange");
    p.ready = true;
    return &p;
}

void SceneRenderer::gatherLights(const RenderWorld& world, const Vec3& eye) {
    Lights& l = lights_;
    l.dirs = l.points = 0;
    // Point lights nearest the eye first, the nearest few if there are more.
    std::array<float, maxLightsPerKind> away{};
    for (const Light* light : world.lights()) {
        const Vec3 color = rgb(light->color) * light->intensity;
        if (light->type == LightType::Directional && l.dirs < maxLightsPerKind) {
            l.dirToLight[l.dirs] = -light->transform().forward();
            l.dirColor[l.dirs++] = color;
        } else if (light->type == LightType::Point) {
            const Vec3 at = light->transform().position();
            const float d2 = glm::dot(at - eye, at - eye);
            int i = std::min(l.points, maxLightsPerKind - 1);
            if (l.points == maxLightsPerKind && d2 >= away[i]) continue;
            for (; i > 0 && away[i - 1] > d2; --i) {
                away[i] = away[i - 1];
                l.pointPosition[i] = l.pointPosition[i - 1];
                l.pointColor[i] = l.pointColor[i - 1];
                l.pointRange[i] = l.pointRange[i - 1];
                l.pointInverseRange[i] = l.pointInverseRange[i - 1];
            }
            away[i] = d2;
            l.pointPosition[i] = at;
            l.pointColor[i] = color;
            l.pointRange[i] = light->range;
            l.pointInverseRange[i] = 1 / std::max(light->range, 1e-4f);
            l.points = std::min(l.points + 1, maxLightsPerKind);
        }
    }
    // A variant's loop runs over a fixed number of slots, so one that goes
    // unused is black and reaches nowhere.
    for (int i = l.points; i < maxLightsPerKind; ++i) {
        l.pointPosition[i] = l.pointColor[i] = Vec3{0};
        l.pointRange[i] = 0, l.pointInverseRange[i] = 1e4f;
    }
    l.ambient = {world.ambient.r, world.ambient.g, world.ambient.b};
}

SceneRenderer::PointLighting SceneRenderer::pointLightingFor(const Vec3& centre, float radius) const {
    // A face as wide as a light's falloff shows it falling off across the
    // face: drawn per pixel, by the light nearest the eye alone, since each
    // light per pixel costs a busy frame as much as the rest of the ground's
    // drawing; the others leave such faces alone. Small meshes take every
    // light per vertex, which saves the software pipeline three interpolated
    // values on every one of their many triangles.
    PointLighting points = PointLighting::None;
    for (int i = 0; i < lights_.points; ++i) {
        const float reach = lights_.pointRange[i] + radius;
        const Vec3 d = centre - lights_.pointPosition[i];
        if (glm::dot(d, d) >= reach * reach) continue;
        if (radius > pixelLitShare * lights_.pointRange[i]) {
            if (i == 0) return PointLighting::PerPixel;
            continue;
        }
        points = PointLighting::PerVertex;
    }
    return points;
}

bool SceneRenderer::useProgramFor(const Material& m, PointLighting points) {
    // `points` is None already when the view has no point lights.
    LitProgram* p = litProgram(m.texture != nullptr, points, m.flatFaces, lights_.dirs);
    if (!p) return false;
    if (p == current_) return true;
    current_ = p;
    p->shader.use();
    if (p->preparedView == viewCount_) return true;
    // The view and the lights, once per camera for each variant used.
    p->preparedView = viewCount_;
    const auto& u = p->u;
    const Lights& l = lights_;
    const Mat4 viewProjection = projection_ * view_;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1i(u.texture, 0);
    glUniform3f(u.ambient, l.ambient.x, l.ambient.y, l.ambient.z);
    if (l.dirs) {
        glUniform3fv(u.dirToLight, l.dirs, glm::value_ptr(l.dirToLight[0]));
        glUniform3fv(u.dirColor, l.dirs, glm::value_ptr(l.dirColor[0]));
    }
    if (p->pointSlots) {
        glUniform3fv(u.pointPosition, p->pointSlots, glm::value_ptr(l.pointPosition[0]));
        glUniform3fv(u.pointColor, p->pointSlots, glm::value_ptr(l.pointColor[0]));
        glUniform1fv(u.pointInverseRange, p->pointSlots, l.pointInverseRange);
    }
    return true;
}

bool SceneRenderer::visible(const View& view, const Transform& t, const GlMesh& mesh, Vec3& centre, float& distance,
                            float& radius) {
    const Vec3 scale = glm::abs(t.lossyScale());
    radius = mesh.radius * std::max({scale.x, scale.y, scale.z});
    centre = t.transformPoint(mesh.centre);
    for (const Vec4& p : view.planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    distance = glm::length(centre - view.position);
    return true;
}

namespace {

// Draws in one call may share everything a material sets.
bool sameLook(const Material& a, const Material& b) {
    return a.texture == b.texture && a.unlit == b.unlit && a.flatFaces == b.flatFaces && a.color == b.color &&
        a.emission == b.emission;
}

bool looksBefore(const Material& a, const Material& b) {
    if (a.texture != b.texture) return std::less<>{}(a.texture.get(), b.texture.get());
    if (a.unlit != b.unlit) return a.unlit < b.unlit;
    if (a.flatFaces != b.flatFaces) return a.flatFaces < b.flatFaces;
    const auto key = [](const Material& m) {
        return std::array<float, 7>{m.color.r,    m.color.g,    m.color.b,   m.color.a,
                                    m.emission.r, m.emission.g, m.emission.b};
    };
    return key(a) < key(b);
}

const Material& materialOf(const MeshRenderer& renderer) {
    static const Material fallback;
    return renderer.sharedMaterial ? *renderer.sharedMaterial : fallback;
}

} // namespace

bool SceneRenderer::seenSmall(const View& view, float radius, float distance) {
    return radius * view.pixelsAtUnitDistance < Mesh::farPixels * std::max(distance, 1e-3f);
}

bool SceneRenderer::setMaterial(const Material& m, PointLighting points, RenderCaches& caches) {
    if (!useProgramFor(m, points)) return false;
    const auto& u = current_->u;
    glUniform4f(u.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(u.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1i(u.unlit, m.unlit ? 1 : 0);
    if (m.texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, caches.textures.get(m.texture));
    }
    return true;
}

void SceneRenderer::drawInstances(const GlMesh& mesh, std::size_t first, std::size_t count) {
    bindInstances(mesh, first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
    ++meshDraws_;
    meshTriangles_ += static_cast<long>(mesh.indexCount / 3) * static_cast<long>(count);
}

void SceneRenderer::bindInstances(const GlMesh& mesh, std::size_t first) {
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(3 + column);
        glVertexAttribPointer(3 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * sizeof(Vec4)));
        glVertexAttribDivisor(3 + column, 1);
    }
    for (GLuint column = 0; column < 3; ++column) {
        glEnableVertexAttribArray(7 + column);
        glVertexAttribPointer(
            7 + column, 3, GL_FLOAT, GL_FALSE, stride,
            reinterpret_cast<const void*>(base + offsetof(Instance, normalMatrix) + column * sizeof(Vec3)));
        glVertexAttribDivisor(7 + column, 1);
    }
}

void SceneRenderer::buildPointLightVariants(const GlMesh& mesh, const Material& material, std::size_t instance,
                                            RenderCaches& caches) {
    // A software driver builds a shader's code for the draw state on the
    // first draw that uses it. Left to the first explosion, the variants
    // that light a look by point lights cost that frame tens of milliseconds
    // (hundreds on a machine that has not cached them): they are built the
    // first time the look is drawn, by draws that fill no pixel.
    const int dirs = std::clamp(lights_.dirs, 0, maxLightsPerKind);
    bool& built = pointVariantsBuilt_[material.texture ? 1 : 0][material.flatFaces ? 1 : 0][dirs];
    if (built) return;
    built = true;
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    const int points = lights_.points;
    auto build = [&](PointLighting lighting, int lights) {
        lights_.points = lights;
        LitProgram* p = litProgram(material.texture != nullptr, lighting, material.flatFaces, dirs);
        if (!p) return;
        p->shader.use();
        if (material.texture) {
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, caches.textures.get(material.texture));
        }
        bindInstances(mesh, instance);
        glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
    };
    for (int lights = 1; lights <= 4; lights *= 2) build(PointLighting::PerVertex, lights);
    build(PointLighting::PerPixel, 1);
    lights_.points = points;
    current_ = nullptr; // the program in use is not the one the frame set up
    restoreScissor(scissored);
}

void SceneRenderer::restoreScissor(bool scissored) const {
    const PixelRect whole = wholeView();
    glScissor(whole.x0, whole.y0, whole.x1 - whole.x0, whole.y1 - whole.y0);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

SceneRenderer::PixelRect SceneRenderer::screenRectOfNearestLight() const {
    // The light's reach is a sphere: its bounds on screen are where the
    // planes through the eye touch it, found in view space axis by axis
    // (for x, the circle it makes on the x-z plane, and the two lines from
    // the eye that touch that circle).
    const PixelRect whole = wholeView();
    const Vec3 centre = Vec3(view_ * Vec4(lights_.pointPosition[0], 1));
    const float reach = lights_.pointRange[0];
    const bool perspective = projection_[3][3] == 0;
    if (perspective && centre.z - reach < nearClip_) return whole; // part of the reach is behind the eye
    Vec2 low{0}, high{0};
    for (int axis = 0; axis < 2; ++axis) {
        float ends[2];
        for (int side = 0; side < 2; ++side) {
            const float sign = side ? 1.0f : -1.0f;
            Vec4 touch{0, 0, centre.z, 1};
            if (perspective) {
                // The eye sees the circle's centre `a` at |a| and its edge
                // under an angle whose sine is reach / |a|: the line that
                // touches the circle is `a` turned by that angle, and every
                // point on it lands on the same spot of the screen.
                const Vec2 a{centre[axis], centre.z};
                const float distance = glm::length(a);
                const Vec2 turn = Vec2{std::sqrt(distance * distance - reach * reach), sign * reach} / distance;
                touch[axis] = turn.x * a.x - turn.y * a.y, touch.z = turn.y * a.x + turn.x * a.y;
            } else {
                touch[axis] = centre[axis] + sign * reach;
            }
            const Vec4 clip = projection_ * touch;
            ends[side] = clip[axis] / clip.w;
        }
        low[axis] = std::min(ends[0], ends[1]), high[axis] = std::max(ends[0], ends[1]);
    }
    return pixelsBetween(low, high);
}

SceneRenderer::PixelRect SceneRenderer::pixelsBetween(Vec2 low, Vec2 high) const {
    const PixelRect whole = wholeView();
    auto pixel = [&](float ndc, int axis) {
        const int start = axis == 0 ? viewport_.x : viewport_.y, size = axis == 0 ? viewport_.width : viewport_.height;
        const float at =
            static_cast<float>(start) + (std::clamp(ndc, -1.0f, 1.0f) + 1) * 0.5f * static_cast<float>(size);
        return static_cast<int>(std::floor(at));
    };
    return {std::max(pixel(low.x, 0) - 1, whole.x0), std::max(pixel(low.y, 1) - 1, whole.y0),
            std::min(pixel(high.x, 0) + 1, whole.x1), std::min(pixel(high.y, 1) + 1, whole.y1)};
}

SceneRenderer::PixelRect SceneRenderer::screenRectOfBox(const Vec3& low, const Vec3& high) const {
    // The corners in clip space; a corner is in front of the near plane where
    // z >= -w. An edge that crosses the plane adds the point where it does, so
    // what is left is the part of the box the eye sees from the front.
    const Mat4 viewProjection = projection_ * view_;
    Vec4 corner[8];
    for (int i = 0; i < 8; ++i) corner[i] = viewProjection * Vec4(boxCorner(low, high, i), 1);
    auto inFront = [](const Vec4& c) { return c.z + c.w; }; // >= 0 in front
    Vec2 lowest{std::numeric_limits<float>::max()}, highest{-std::numeric_limits<float>::max()};
    auto add = [&](const Vec4& c) {
        const Vec2 ndc = Vec2(c) / std::max(c.w, 1e-6f);
        lowest = glm::min(lowest, ndc), highest = glm::max(highest, ndc);
    };
    for (int i = 0; i < 8; ++i) {
        if (inFront(corner[i]) >= 0) add(corner[i]);
        for (const int bit : {1, 2, 4}) {
            const int j = i | bit; // each edge once, from the corner with the bit clear
            if (j == i) continue;
            const float a = inFront(corner[i]), b = inFront(corner[j]);
            if ((a < 0) != (b < 0)) add(corner[i] + (corner[j] - corner[i]) * (a / (a - b)));
        }
    }
    if (lowest.x > highest.x) return {0, 0, 0, 0};
    return pixelsBetween(lowest, highest);
}

SceneRenderer::PixelRect SceneRenderer::litByNearestLight(const GlMesh& mesh, std::size_t first,
                                                          std::size_t count) const {
    const PixelRect reach = screenRectOfNearestLight();
    const Vec3 light = lights_.pointPosition[0], range{lights_.pointRange[0]};
    PixelRect lit{reach.x1, reach.y1, reach.x0, reach.y0}; // empty, to grow
    for (std::size_t i = first; i < first + count; ++i) {
        // The instance's bounds in the world, from its mesh's box turned and moved.
        const Mat4& model = instances_[i].model;
        Vec3 low{std::numeric_limits<float>::max()}, high{-std::numeric_limits<float>::max()};
        for (int c = 0; c < 8; ++c) {
            const Vec3 at = transformPoint(model, boxCorner(mesh.low, mesh.high, c));
            low = glm::min(low, at), high = glm::max(high, at);
        }
        low = glm::max(low, light - range), high = glm::min(high, light + range);
        if (glm::any(glm::greaterThan(low, high))) continue; // out of its reach
        const PixelRect r = screenRectOfBox(low, high);
        if (r.pixels() == 0) continue;
        lit = {std::min(lit.x0, r.x0), std::min(lit.y0, r.y0), std::max(lit.x1, r.x1), std::max(lit.y1, r.y1)};
    }
    lit = {std::max(lit.x0, reach.x0), std::max(lit.y0, reach.y0), std::min(lit.x1, reach.x1),
           std::min(lit.y1, reach.y1)};
    if (lit.pixels() == 0) return {0, 0, 0, 0};
    return lit;
}

void SceneRenderer::drawLitByNearestLight(const GlMesh& mesh, const Material& material, std::size_t first,
                                          std::size_t count, RenderCaches& caches) {
    // A large face is lit per pixel only where the light can reach, inside
    // the box the reach covers on screen; around that box the same face is
    // drawn by the variant without point lights, which gives the same
    // pixels there for less work. Each pixel is drawn once, so there is no seam.
    const PixelRect lit = litByNearestLight(mesh, first, count), whole = wholeView();
    if (lit.pixels() * 4 > whole.pixels() * 3) { // hardly anything to save
        if (setMaterial(material, PointLighting::PerPixel, caches)) drawInstances(mesh, first, count);
        return;
    }
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST);
    glEnable(GL_SCISSOR_TEST);
    auto drawIn = [&](const PixelRect& r) {
        if (r.x1 <= r.x0 || r.y1 <= r.y0) return;
        glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
        drawInstances(mesh, first, count);
    };
    if (lit.pixels() > 0 && setMaterial(material, PointLighting::PerPixel, caches)) drawIn(lit);
    if (setMaterial(material, PointLighting::None, caches)) {
        if (lit.pixels() == 0) {
            drawIn(whole);
        } else {
            drawIn({whole.x0, whole.y0, whole.x1, lit.y0}); // below
            drawIn({whole.x0, lit.y1, whole.x1, whole.y1}); // above
            drawIn({whole.x0, lit.y0, lit.x0, lit.y1});     // left
            drawIn({lit.x1, lit.y0, whole.x1, lit.y1});     // right
        }
    }
    restoreScissor(scissored);
}

void SceneRenderer::drawMeshes(RenderCaches& caches) {
    // Opaque parts grouped by shader variant and look, then by mesh: each group is one draw.
    std::sort(opaque_.begin(), opaque_.end(), [](const Seen& a, const Seen& b) {
        if (a.points != b.points) return a.points < b.points;
        // Faces lit per pixel are the large ones, and their pixels the dearest:
        // the smaller go first, so the ground behind them skips what they hide.
        if (a.points == PointLighting::PerPixel && a.radius != b.radius) return a.radius < b.radius;
        const Material &ma = *a.material, &mb = *b.material;
        if (!sameLook(ma, mb)) return looksBefore(ma, mb);
        return std::less<>{}(a.mesh, b.mesh);
    });
    // See-through ones far to near, one at a time, so they blend in order.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Seen& a, const Seen& b) { return a.distance > b.distance; });

    instances_.clear();
    for (const auto* list : {&opaque_, &transparent_})
        for (const Seen& seen : *list) {
            const Mat4 model = seen.transform->localToWorldMatrix();
            instances_.push_back({model, glm::transpose(glm::inverse(glm::mat3(model)))});
        }
    if (instances_.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    const Material* look = nullptr;
    PointLighting lookPoints = PointLighting::None;
    for (std::size_t i = 0; i < opaque_.size();) {
        std::size_t end = i + 1;
        const Seen& first = opaque_[i];
        const Material& m = *first.material;
        while (end < opaque_.size() && opaque_[end].mesh == first.mesh && opaque_[end].points == first.points &&
               sameLook(*opaque_[end].material, m))
            ++end;
        if (!look || lookPoints != first.points || !sameLook(*look, m)) {
            if (first.mesh->indexCount >= 3) buildPointLightVariants(*first.mesh, m, i, caches);
            look = setMaterial(m, first.points, caches) ? &m : nullptr;
            lookPoints = first.points;
        }
        if (look && first.points == PointLighting::PerPixel) {
            drawLitByNearestLight(*first.mesh, m, i, end - i, caches);
            look = nullptr; // its two variants leave either one in use
        } else if (look) {
            drawInstances(*first.mesh, i, end - i);
        }
        i = end;
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (std::size_t i = 0; i < transparent_.size(); ++i) {
        if (setMaterial(*transparent_[i].material, transparent_[i].points, caches))
            drawInstances(*transparent_[i].mesh, opaque_.size() + i, 1);
    }
    glBindVertexArray(0);
}

void SceneRenderer::draw(const Camera& camera, const RenderWorld& world, const Vec2& viewportSize,
                         const Viewport& viewport, RenderCaches& caches) {
    View view;
    const float aspect = viewportSize.y > 0 ? viewportSize.x / viewportSize.y : 1.0f;
    const Mat4 projection = camera.projectionMatrix(aspect);
    const Mat4 viewMatrix = camera.viewMatrix();
    view.viewProjection = projection * viewMatrix;
    view.position = camera.transform().position();
    view.right = camera.transform().right();
    view.up = camera.transform().up();
    // Frustum planes from the combined matrix (inside: dot(n, p) + d >= 0).
    const Mat4 t = glm::transpose(view.viewProjection);
    const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) view.planes[i] = planes[i] / glm::length(Vec3(planes[i]));
    if (projection[3][3] == 0) view.pixelsAtUnitDistance = projection[1][1] * viewportSize.y;
    view.size = viewportSize;
    view.forward = camera.transform().forward();

    gatherLights(world, view.position); // before the lists: each mesh is told how point lights reach it
    opaque_.clear();
    transparent_.clear();
    // A model seen small is drawn as its one-mesh copy, and its parts are
    // marked as covered in this view. Ids are unique across renderers, so a
    // mark left by another window's view never hides a part here.
    static std::uint64_t lastViewId = 0;
    const std::uint64_t viewId = ++lastViewId;
    for (FarModel* model : world.farModels()) {
        if (!camera.seesLayer(model->layer())) continue;
        const std::shared_ptr<Mesh>& copy = model->mesh();
        const GlMesh* mesh = copy ? caches.meshes.get(copy) : nullptr;
        Vec3 centre{0};
        float distance = 0, radius = 0;
        // Out of view or seen large, its parts are culled and drawn as usual.
        if (!mesh || !visible(view, model->transform(), *mesh, centre, distance, radius) ||
            !seenSmall(view, radius, distance))
            continue;
        for (const Ref<MeshRenderer>& part : model->parts()) part->coveredInView = viewId;
        opaque_.push_back({&model->transform(), FarModel::material().get(), mesh, distance, radius,
                           pointLightingFor(centre, radius)});
    }
    for (const MeshRenderer* r : world.meshRenderers()) {
        if (r->coveredInView == viewId || !camera.seesLayer(r->gameObject().layer())) continue;
        const GlMesh* mesh = caches.meshes.get(r->mesh);
        Vec3 centre{0};
        float distance = 0, radius = 0;
        if (!mesh || !visible(view, r->transform(), *mesh, centre, distance, radius)) continue;
        // Seen small, a round shape is drawn from its coarse copy.
        if (r->mesh->farVersion && seenSmall(view, radius, distance))
            if (const GlMesh* far = caches.meshes.get(r->mesh->farVersion)) mesh = far;
        const Material& material = materialOf(*r);
        (material.color.a < 0.999f ? transparent_ : opaque_)
            .push_back({&r->transform(), &material, mesh, distance, radius, pointLightingFor(centre, radius)});
    }

    // Opaque meshes: depth written, back faces culled (front faces wind clockwise on screen).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (!opaque_.empty() || !transparent_.empty()) {
        ++viewCount_;
        view_ = viewMatrix, projection_ = projection, nearClip_ = camera.nearClipPlane;
        viewport_ = viewport;
        current_ = nullptr;
        drawMeshes(caches);
    }

    // Everything that blends: depth tested, not written.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    caches.batch.begin(view.viewProjection);
    drawSprites(view, camera, world, caches);
    drawLines(view, camera, world, caches);
    drawTexts(camera, world, caches);
    drawParticles(view, camera, world, caches);
    caches.batch.flush();
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawSprites(const View& view, const Camera& camera, const RenderWorld& world,
                                RenderCaches& caches) {
    std::vector<std::pair<const SpriteRenderer*, float>> sprites;
    for (const SpriteRenderer* s : world.spriteRenderers())
        if (s->sprite && camera.seesLayer(s->gameObject().layer()))
            sprites.emplace_back(s, glm::length(s->transform().position() - view.position));
    // Sorting order first, then far to near.
    std::stable_sort(sprites.begin(), sprites.end(), [](const auto& a, const auto& b) {
        if (a.first->sortingOrder != b.first->sortingOrder) return a.first->sortingOrder < b.first->sortingOrder;
        return a.second > b.second;
    });
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (const auto& [s, distance] : sprites) {
        const Mat4 model = s->transform().localToWorldMatrix();
        const Vec2 h = s->size * 0.5f;
        const Vec3 corners[4] = {transformPoint(model, {-h.x, -h.y, 0}), transformPoint(model, {h.x, -h.y, 0}),
                                 transformPoint(model, {h.x, h.y, 0}), transformPoint(model, {-h.x, h.y, 0})};
        caches.batch.setTexture(caches.textures.get(s->sprite->texture));
        caches.batch.quad(corners, uvs, s->drawColor());
    }
}

void SceneRenderer::drawLines(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches) {
    static const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    std::vector<Vec3> points;
    std::vector<float> along;
    for (const LineRenderer* line : world.lineRenderers()) {
        if (line->positionCount() < 2 || !camera.seesLayer(line->gameObject().layer())) continue;
        points = line->worldPositions();
        along.assign(points.size(), 0);
        for (std::size_t i = 1; i < points.size(); ++i)
            along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        const float total = along.back() > 0 ? along.back() : 1;
        caches.batch.setTexture(0); // flat colour
        // A ribbon facing the camera: each point spreads sideways across the view.
        auto edge = [&](std::size_t i, Vec3& left, Vec3& rightSide, Color& color) {
            const std::size_t prev = i == 0 ? 0 : i - 1, next = std::min(i + 1, points.size() - 1);
            Vec3 tangent = points[next] - points[prev];
            const Vec3 toCamera = view.position - points[i];
            Vec3 side = glm::cross(tangent, toCamera);
            if (glm::length(side) < 1e-6f) side = view.right;
            side = glm::normalize(side);
            const float f = along[i] / total;
            const float width = line->startWidth + (line->endWidth - line->startWidth) * f;
            left = points[i] - side * (width * 0.5f);
            rightSide = points[i] + side * (width * 0.5f);
            color = Color::lerp(line->startColor, line->endColor, f);
        };
        Vec3 l0, r0, l1, r1;
        Color c0, c1;
        edge(0, l0, r0, c0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            edge(i, l1, r1, c1);
            const Vec3 corners[4] = {l0, r0, r1, l1};
            const Color colors[4] = {c0, c0, c1, c1};
            caches.batch.quad(corners, uvs, colors);
            l0 = l1, r0 = r1, c0 = c1;
        }
    }
}

void SceneRenderer::drawTexts(const Camera& camera, const RenderWorld& world, RenderCaches& caches) {
    for (const TextMesh3D* t : world.textMeshes()) {
        if (t->text.empty() || !camera.seesLayer(t->gameObject().layer())) continue;
        const TextImage& image = caches.text.get(t->text, t->fontSize, false, 0, lineAlign(t->anchor));
        if (!image.texture) continue;
        // One rasterised pixel is characterSize / 10 world units (see TextMesh3D::lineHeight).
        const float unit = t->characterSize / 10.0f;
        const float w = static_cast<float>(image.width) * unit, h = static_cast<float>(image.height) * unit;
        const int column = anchorColumn(t->anchor), row = anchorRow(t->anchor);
        const float left = -w * 0.5f * static_cast<float>(column);
        const float top = h * 0.5f * static_cast<float>(row);
        const Mat4 model = t->transform().localToWorldMatrix();
        const Vec3 corners[4] = {transformPoint(model, {left, top - h, 0}),
                                 transformPoint(model, {left + w, top - h, 0}),
                                 transformPoint(model, {left + w, top, 0}), transformPoint(model, {left, top, 0})};
        static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        caches.batch.setTexture(image.texture);
        caches.batch.quad(corners, uvs, t->color);
    }
}

void SceneRenderer::drawParticles(const View& view, const Camera& camera, const RenderWorld& world,
                                  RenderCaches& caches) {
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const auto seen = [&](const ParticleEmitter& e) { return camera.seesLayer(e.gameObject().layer()); };
    // A perspective view first adds up what its particles would cover.
    float share = 1;
    if (view.pixelsAtUnitDistance > 0) {
        double covered = 0;
        for (const ParticleEmitter* e : world.particleEmitters())
            if (seen(*e))
                for (const Particle& p : e->particles())
                    covered += particle_fill::coveredPixels(p.size, glm::dot(p.position - view.position, view.forward),
                                                            view.pixelsAtUnitDistance, view.size);
        share = particle_fill::share(covered, static_cast<double>(view.size.x) * view.size.y);
    }
    caches.batch.setSoftDot();
    for (const ParticleEmitter* e : world.particleEmitters()) {
        if (!seen(*e)) continue;
        for (const Particle& p : e->particles()) {
            if (!particle_fill::drawn(p.rank, share)) continue;
            const Vec3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            caches.batch.quad(corners, uvs, p.color.withAlpha(particle_fill::alpha(p.color.a, share)));
        }
    }
}

} // namespace engine
