#pragma once
// Draws one camera's view of the scene: opaque lit meshes first, every copy
// of a mesh in one look drawn instanced in one call (a model seen small as
// its one-mesh far copy, a round part as its coarse one), then everything that
// blends (see-through meshes far to near, sprites, lines, 3D text, particle
// billboards) without writing depth.

#include "platform/backend/sdl/GlShader.h"
#include "platform/core/Math.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Material;
class MeshRenderer;
class Transform;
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
    // Meshes wider than this share of a point light's range are lit by it per pixel.
    static constexpr float pixelLitShare = 0.25f;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init();
    // The part of the frame buffer drawn into (glViewport's numbers), set by
    // the caller: asking the driver costs a browser a wait for the GPU.
    // Scissored at all, the caller scissors to it.
    struct Viewport {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // Draws what `camera` sees over what is there: its clear is the caller's.
    void draw(const Camera& camera, const RenderWorld& world, const Vec2& viewportSize, const Viewport& viewport,
              RenderCaches& caches);
    long meshDraws() const { return meshDraws_; }
    long meshTriangles() const { return meshTriangles_; }

private:
    // How point lights reach a mesh: not at all; per vertex, for meshes small
    // beside a light's reach (many triangles, each face small); or per pixel,
    // for large faces such as the ground, where a flash falls off across one.
    enum class PointLighting : std::uint8_t { None, PerVertex, PerPixel };
    struct Seen {
        const Transform* transform;
        const Material* material;
        const GlMesh* mesh;
        float distance, radius;
        PointLighting points;
    };
    struct View {
        Mat4 viewProjection;
        Vec3 position, right, up, forward;
        Vec4 planes[6];
        // Screen pixels across of one world unit at a distance of one; 0
        // for an orthographic view, where nothing shrinks with distance.
        float pixelsAtUnitDistance = 0;
        Vec2 size{0}; // in window pixels
    };
    struct LitProgram {
        GlShader shader;
        struct {
            GLint viewProjection, color, emission, unlit, ambient, texture;
            GLint dirToLight, dirColor, pointPosition, pointColor, pointInverseRange;
        } u{};
        int pointSlots = 0; // point lights its loop runs over, unrolled
        bool tried = false, ready = false;
        long preparedView = -1;
    };
    struct Lights {
        Vec3 ambient{0};
        Vec3 dirToLight[maxLightsPerKind], dirColor[maxLightsPerKind];
        Vec3 pointPosition[maxLightsPerKind], pointColor[maxLightsPerKind];
        float pointRange[maxLightsPerKind], pointInverseRange[maxLightsPerKind];
        int dirs = 0, points = 0;
    };
    // Point lights are lit in loops of 1, 2, 4 or 8 slots: 0 to 3.
    static int pointSlotClass(int points);
    LitProgram* litProgram(bool textured, PointLighting points, bool flatFaces, int directionalLights);
    void gatherLights(const RenderWorld& world, const Vec3& eye);
    PointLighting pointLightingFor(const Vec3& centre, float radius) const;
    bool useProgramFor(const Material& material, PointLighting points);
    bool setMaterial(const Material& material, PointLighting points, RenderCaches& caches);
    void drawMeshes(RenderCaches& caches);
    struct PixelRect {
        int x0, y0, x1, y1; // in the frame buffer, from the bottom left, ends excluded
        long pixels() const { return static_cast<long>(std::max(0, x1 - x0)) * std::max(0, y1 - y0); }
    };
    PixelRect wholeView() const {
        return {viewport_.x, viewport_.y, viewport_.x + viewport_.width, viewport_.y + viewport_.height};
    }
    // The box around the nearest point light's reach on screen; the whole
    // view when some of its reach is behind the eye or nearer than the near plane.
    PixelRect screenRectOfNearestLight() const;
    // Back to the viewport's box after drawing in parts of it, and off if it was.
    void restoreScissor(bool scissored) const;
    // The box on screen around a box in the world, where it is in front of
    // the near plane; empty when none of it is.
    PixelRect screenRectOfBox(const Vec3& low, const Vec3& high) const;
    // The view's pixels from `low` to `high` in normalised device coordinates,
    // a pixel more on each side, so that a face at the edge is never cut short.
    PixelRect pixelsBetween(Vec2 low, Vec2 high) const;
    // Where the nearest light reaches the instances from `first` on screen:
    // inside the box round its reach, and the boxes round the part of each
    // instance's bounds within that reach (a flat ground's is a thin slab).
    PixelRect litByNearestLight(const GlMesh& mesh, std::size_t first, std::size_t count) const;
    void drawLitByNearestLight(const GlMesh& mesh, const Material& material, std::size_t first, std::size_t count,
                               RenderCaches& caches);
    void drawInstances(const GlMesh& mesh, std::size_t first, std::size_t count);
    void bindInstances(const GlMesh& mesh, std::size_t first);
    void buildPointLightVariants(const GlMesh& mesh, const Material& material, std::size_t instance,
                                 RenderCaches& caches);
    void drawSprites(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    void drawLines(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    void drawTexts(const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    void drawParticles(const View& view, const Camera& camera, const RenderWorld& world, RenderCaches& caches);
    static bool visible(const View& view, const Transform& transform, const GlMesh& mesh, Vec3& centre, float& distance,
                        float& radius);
    // Whether a sphere of `radius` at `distance` covers fewer than Mesh::farPixels across.
    static bool seenSmall(const View& view, float radius, float distance);

    // By texture, point lighting and its slots, flat faces and the number of
    // directional lights; each built on first use.
    LitProgram lit_[2][3][4][2][maxLightsPerKind + 1];
    LitProgram* current_ = nullptr;
    // By texture, flat faces and the number of directional lights.
    bool pointVariantsBuilt_[2][2][maxLightsPerKind + 1] = {};
    Lights lights_;
    Mat4 view_{1}, projection_{1};
    float nearClip_ = 0;
    Viewport viewport_;
    long viewCount_ = 0;
    GLuint instanceBuffer_ = 0;
    std::vector<Seen> opaque_, transparent_;
    // What one instance carries: the columns of its model and normal matrices.
    struct Instance {
        Mat4 model;
        glm::mat3 normalMatrix;
    };
    std::vector<Instance> instances_;
    long meshDraws_ = 0;
    long meshTriangles_ = 0;
};

} // namespace engine
