#pragma once
// Draws one camera's view of the scene: opaque lit meshes first, then
// everything that blends (see-through meshes far to near, sprites, lines,
// 3D text, particle billboards) without writing depth.

#include "platform/backend/sdl/GlShader.h"
#include "platform/core/Math.h"
#include "platform/render/Texture.h"

#include <memory>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;
class RenderWorld;
class GlBatch;
class GlMeshCache;
struct GlMesh;
class GlTextureCache;
class TextRasterizer;

struct RenderCaches {
    GlMeshCache& meshes;
    GlTextureCache& textures;
    GlBatch& batch;
    TextRasterizer& text;
};

class SceneRenderer {
public:
    static constexpr int maxLightsPerKind = 8;

    bool init();
    void draw(const Camera& camera, const RenderWorld& world, const Vec2& viewportSize, RenderCaches& caches);
    long meshDraws() const { return meshDraws_; }

private:
    struct Seen {
        const MeshRenderer* renderer;
        const GlMesh* mesh;
        float distance;
    };
    struct View {
        Mat4 viewProjection;
        Vec3 position, right, up;
        Vec4 planes[6];
    };
    void setLights(const RenderWorld& world);
    void drawMesh(const MeshRenderer& renderer, const GlMesh& mesh, RenderCaches& caches);
    void drawSprites(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    void drawLines(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    void drawTexts(const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    void drawParticles(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    static bool visible(const View& view, const MeshRenderer& renderer, const GlMesh& mesh, float& distance);

    GlShader lit_;
    struct {
        GLint model, viewProjection, normalMatrix, color, emission, unlit, ambient, hasTexture, texture;
        GLint dirCount, dirToLight, dirColor, pointCount, pointPosition, pointColor, pointRange;
    } u_{};
    std::shared_ptr<Texture> particleTexture_;
    std::vector<Seen> transparent_;
    long meshDraws_ = 0;
};

} // namespace engine
