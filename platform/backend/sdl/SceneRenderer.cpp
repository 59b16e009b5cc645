#include "platform/backend/sdl/SceneRenderer.h"

#include "platform/backend/sdl/GlBatch.h"
#include "platform/backend/sdl/GlMeshCache.h"
#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/backend/sdl/TextRasterizer.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

const char* litVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// Lambert plus ambient, up to eight directional and eight point lights.
const char* litFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uUnlit;
uniform vec3 uAmbient;
uniform int uHasTexture;
uniform sampler2D uTexture;
uniform int uDirCount;
uniform vec3 uDirToLight[8];
uniform vec3 uDirColor[8];
uniform int uPointCount;
uniform vec3 uPointPosition[8];
uniform vec3 uPointColor[8];
uniform float uPointRange[8];
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uHasTexture != 0) base *= texture(uTexture, vUv);
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing) n = -n;
        vec3 light = uAmbient;
        for (int i = 0; i < 8; ++i) {
            if (i >= uDirCount) break;
            light += uDirColor[i] * max(dot(n, uDirToLight[i]), 0.0);
        }
        for (int i = 0; i < 8; ++i) {
            if (i >= uPointCount) break;
            vec3 toLight = uPointPosition[i] - vWorldPosition;
            float d = length(toLight);
            float fall = clamp(1.0 - d / max(uPointRange[i], 0.0001), 0.0, 1.0);
            light += uPointColor[i] * max(dot(n, toLight / max(d, 0.0001)), 0.0) * fall * fall;
        }
        rgb *= light;
    }
    fragColor = vec4(rgb + uEmission, base.a);
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

Vec3 transformPoint(const Mat4& m, const Vec3& p) { return Vec3(m * Vec4(p, 1)); }

} // namespace

bool SceneRenderer::init() {
    if (!lit_.build("lit", litVertex, litFragment)) return false;
    u_.model = lit_.uniform("uModel");
    u_.viewProjection = lit_.uniform("uViewProjection");
    u_.normalMatrix = lit_.uniform("uNormalMatrix");
    u_.color = lit_.uniform("uColor");
    u_.emission = lit_.uniform("uEmission");
    u_.unlit = lit_.uniform("uUnlit");
    u_.ambient = lit_.uniform("uAmbient");
    u_.hasTexture = lit_.uniform("uHasTexture");
    u_.texture = lit_.uniform("uTexture");
    u_.dirCount = lit_.uniform("uDirCount");
    u_.dirToLight = lit_.uniform("uDirToLight");
    u_.dirColor = lit_.uniform("uDirColor");
    u_.pointCount = lit_.uniform("uPointCount");
    u_.pointPosition = lit_.uniform("uPointPosition");
    u_.pointColor = lit_.uniform("uPointColor");
    u_.pointRange = lit_.uniform("uPointRange");
    particleTexture_ = Texture::circle(Color::white(), 64);
    return true;
}

void SceneRenderer::setLights(const RenderWorld& world) {
    Vec3 dirToLight[maxLightsPerKind], dirColor[maxLightsPerKind];
    Vec3 pointPosition[maxLightsPerKind], pointColor[maxLightsPerKind];
    float pointRange[maxLightsPerKind];
    int dirs = 0, points = 0;
    for (const Light* light : world.lights()) {
        const Vec3 color = rgb(light->color) * light->intensity;
        if (light->type == LightType::Directional && dirs < maxLightsPerKind) {
            dirToLight[dirs] = -light->transform().forward();
            dirColor[dirs++] = color;
        } else if (light->type == LightType::Point && points < maxLightsPerKind) {
            pointPosition[points] = light->transform().position();
            pointColor[points] = color;
            pointRange[points++] = light->range;
        }
    }
    glUniform3f(u_.ambient, world.ambient.r, world.ambient.g, world.ambient.b);
    glUniform1i(u_.dirCount, dirs);
    glUniform1i(u_.pointCount, points);
    if (dirs) {
        glUniform3fv(u_.dirToLight, dirs, glm::value_ptr(dirToLight[0]));
        glUniform3fv(u_.dirColor, dirs, glm::value_ptr(dirColor[0]));
    }
    if (points) {
        glUniform3fv(u_.pointPosition, points, glm::value_ptr(pointPosition[0]));
        glUniform3fv(u_.pointColor, points, glm::value_ptr(pointColor[0]));
        glUniform1fv(u_.pointRange, points, pointRange);
    }
}

bool SceneRenderer::visible(const View& view, const MeshRenderer& renderer, const GlMesh& mesh, float& distance) {
    const Transform& t = renderer.transform();
    const Vec3 scale = glm::abs(t.lossyScale());
    const float radius = mesh.radius * std::max({scale.x, scale.y, scale.z});
    const Vec3 centre = t.transformPoint(mesh.centre);
    for (const Vec4& p : view.planes)
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    distance = glm::length(centre - view.position);
    return true;
}

void SceneRenderer::drawMesh(const MeshRenderer& renderer, const GlMesh& mesh, RenderCaches& caches) {
    static const Material fallback;
    const Material& m = renderer.sharedMaterial ? *renderer.sharedMaterial : fallback;
    const Mat4 model = renderer.transform().localToWorldMatrix();
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix4fv(u_.model, 1, GL_FALSE, glm::value_ptr(model));
    glUniformMatrix3fv(u_.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
    glUniform4f(u_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform3f(u_.emission, m.emission.r, m.emission.g, m.emission.b);
    glUniform1i(u_.unlit, m.unlit ? 1 : 0);
    glUniform1i(u_.hasTexture, m.texture ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, caches.textures.get(m.texture));
    glBindVertexArray(mesh.vao);
    glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
    ++meshDraws_;
}

void SceneRenderer::draw(const Camera& camera, const RenderWorld& world, const Vec2& viewportSize, RenderCaches& caches) {
    switch (camera.clearFlags) {
    case CameraClear::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly:
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::Nothing:
        break;
    }

    View view;
    const float aspect = viewportSize.y > 0 ? viewportSize.x / viewportSize.y : 1.0f;
    view.viewProjection = camera.projectionMatrix(aspect) * camera.viewMatrix();
    view.position = camera.transform().position();
    view.right = camera.transform().right();
    view.up = camera.transform().up();
    // Frustum planes from the combined matrix (inside: dot(n, p) + d >= 0).
    const Mat4 t = glm::transpose(view.viewProjection);
    const Vec4 planes[6] = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (int i = 0; i < 6; ++i) view.planes[i] = planes[i] / glm::length(Vec3(planes[i]));

    // Opaque meshes: depth written, back faces culled (front faces wind clockwise on screen).
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    lit_.use();
    glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform1i(u_.texture, 0);
    setLights(world);
    transparent_.clear();
    for (const MeshRenderer* r : world.meshRenderers()) {
        if (!camera.seesLayer(r->gameObject().layer())) continue;
        const GlMesh* mesh = caches.meshes.get(r->mesh);
        float distance = 0;
        if (!mesh || !visible(view, *r, *mesh, distance)) continue;
        if (r->sharedMaterial && r->sharedMaterial->color.a < 0.999f)
            transparent_.push_back({r, mesh, distance});
        else
            drawMesh(*r, *mesh, caches);
    }

    // Everything that blends: depth tested, not written.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    std::sort(transparent_.begin(), transparent_.end(), [](const Seen& a, const Seen& b) { return a.distance > b.distance; });
    for (const Seen& s : transparent_) drawMesh(*s.renderer, *s.mesh, caches);
    glBindVertexArray(0);

    glDisable(GL_CULL_FACE);
    caches.batch.begin(view.viewProjection);
    drawSprites(view, camera, world, caches);
    drawLines(view, camera, world, caches);
    drawTexts(camera, world, caches);
    drawParticles(view, camera, world, caches);
    caches.batch.flush();
    glDepthMask(GL_TRUE);
}

void SceneRenderer::drawSprites(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches) {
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
        for (std::size_t i = 1; i < points.size(); ++i) along[i] = along[i - 1] + glm::length(points[i] - points[i - 1]);
        const float total = along.back() > 0 ? along.back() : 1;
        caches.batch.setTexture(caches.textures.white());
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
        const Vec3 corners[4] = {transformPoint(model, {left, top - h, 0}), transformPoint(model, {left + w, top - h, 0}),
                                 transformPoint(model, {left + w, top, 0}), transformPoint(model, {left, top, 0})};
        static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        caches.batch.setTexture(image.texture);
        caches.batch.quad(corners, uvs, t->color);
    }
}

void SceneRenderer::drawParticles(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches) {
    static const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    caches.batch.setTexture(caches.textures.get(particleTexture_));
    for (const ParticleEmitter* e : world.particleEmitters()) {
        if (!camera.seesLayer(e->gameObject().layer())) continue;
        for (const Particle& p : e->particles()) {
            const Vec3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u, p.position - r + u};
            caches.batch.quad(corners, uvs, p.color);
        }
    }
}

} // namespace engine
