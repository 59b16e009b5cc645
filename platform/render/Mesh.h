#pragma once
// Triangle meshes made in code: low-poly boxes, spheres, cylinders, cones and
// planes, centred on the origin unless said otherwise. A composed model is
// either a tree of objects each carrying one of these (MeshRenderer::addPart,
// when parts move on their own) or one mesh with coloured parts appended
// (append, one draw for a rigid model).
// The backend uploads a mesh on first use and again when `version` moves.
// The drawn colour of a vertex is its `color` x the material's colour (the
// RGB: how see-through a surface is, is its material's alone).

#include "platform/core/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    Vec2 uv{0};
    Vec4 color{1, 1, 1, 1}; // RGBA in [0, 1]
};

class Mesh {
public:
    static std::shared_ptr<Mesh> box(const Vec3& size = Vec3{1});
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 16, int rings = 10);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1, int segments = 16);
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1, int segments = 16); // apex up
    static std::shared_ptr<Mesh> plane(float width = 10, float depth = 10);                      // facing up, in XZ
    static std::shared_ptr<Mesh> quad(float width = 1, float height = 1); // facing -Z (towards a camera looking +Z)

    std::string name;
    std::vector<MeshVertex> vertices;
    // Triangles wound so that (b - a) x (c - a) points along the outward normal.
    std::vector<std::uint32_t> indices;

    // A coarser copy that the renderer draws instead while the mesh's
    // bounding sphere covers fewer than `farPixels` pixels across the screen,
    // where its extra triangles cost vertex work and show nothing. The round
    // shapes made here carry one; a mesh changed after it was made drops it,
    // since the copy would no longer match.
    static constexpr float farPixels = 32;
    std::shared_ptr<Mesh> farVersion;

    std::size_t triangleCount() const { return indices.size() / 3; }
    // A copy for drawing with flat faces (Material::flatFaces): corners at
    // one place with one colour become one vertex where the faces allow, and
    // each triangle's last vertex carries that triangle's face normal. A box
    // needs 8 vertices this way where it needs 24 with a normal per corner
    // of each face: on a software pipeline, vertices are most of the cost of
    // a model seen small.
    std::shared_ptr<Mesh> flatShaded() const;
    // Adds `part` placed by `placement` (normals follow it) and tinted by
    // `color`; returns this mesh so parts chain. Bumps the version.
    Mesh& append(const Mesh& part, const Mat4& placement = Mat4{1}, const Vec4& color = Vec4{1});
    // Sets every vertex colour (a one-colour part). Bumps the version.
    Mesh& setColor(const Vec4& color);
    Vec3 boundsMin() const;
    Vec3 boundsMax() const;
    std::uint64_t version() const { return version_; }
    // After editing the vertices or indices.
    void touch() {
        ++version_;
        farVersion.reset();
    }

private:
    std::uint64_t version_ = 1;
};

} // namespace engine
