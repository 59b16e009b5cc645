#pragma once
// The GPU copies of the game's procedural meshes: uploaded on first draw and
// again when a mesh's version moves; copies of meshes nobody holds any more
// are released by collect().

#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

namespace engine {

struct GlMesh {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    GLsizei indexCount = 0;
    // A sphere around the vertices in the mesh's own space, for culling.
    Vec3 centre{0};
    float radius = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // Null for a null or empty mesh.
    const GlMesh* get(const std::shared_ptr<Mesh>& mesh);
    void collect();
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::weak_ptr<Mesh> owner;
        std::uint64_t version = 0;
        GlMesh gl;
    };
    static void release(GlMesh& m);
    std::unordered_map<const Mesh*, Entry> entries_;
};

} // namespace engine
