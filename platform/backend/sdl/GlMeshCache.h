#pragma once
// The GPU copies of the game's procedural meshes: uploaded on first draw and
// again when a mesh's version moves; copies of meshes nobody holds any more
// are released by collect(). Meshes with the same vertices and indices share
// one copy (every aircraft builds its own fuselage), so the renderer can draw
// them all in one instanced call.

#include "platform/render/Mesh.h"

#include "platform/backend/sdl/GlApi.h"

#include <memory>
#include <unordered_map>

namespace engine {

// Attribute locations: 0 position, 1 normal, 2 UV, this one the vertex colour.
inline constexpr GLuint vertexColorLocation = 10;

struct GlMesh {
    GlMesh() = default;
    ~GlMesh();
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;

    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    // A sphere around the vertices in the mesh's own space, for culling, and
    // the box they fill, for what a light can reach of them.
    Vec3 centre{0};
    float radius = 0;
    Vec3 low{0}, high{0};
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Null for a null or empty mesh.
    const GlMesh* get(const std::shared_ptr<Mesh>& mesh);
    void collect();
    // Meshes seen, and the GPU copies they share.
    std::size_t size() const { return entries_.size(); }
    std::size_t uploads() const;

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        std::shared_ptr<GlMesh> gl;
    };
    static std::shared_ptr<GlMesh> upload(const Mesh& mesh);
    std::unordered_map<const Mesh*, Entry> entries_;
    // By the hash of the vertices and indices; an entry lives while a mesh uses it.
    std::unordered_map<std::size_t, std::weak_ptr<GlMesh>> shapes_;
};

} // namespace engine
