/*
 * Maps meshes to GPU copies in two steps: by address for the quick path, then by a hash of the
 * shape so that equal meshes share one copy. The entries own the copies and the shape table only
 * watches them, so a copy dies with the last entry that uses it. A changed mesh gets a new lookup,
 * not an overwrite, since others may still draw the old copy. A GL context must be current
 * wherever a copy can die.
 */
#include "platform/backend/sdl/GlMeshCache.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

namespace {

std::size_t shapeHash(const Mesh& mesh) {
    const std::string_view vertices(reinterpret_cast<const char*>(mesh.vertices.data()),
                                    mesh.vertices.size() * sizeof(MeshVertex));
    const std::string_view indices(reinterpret_cast<const char*>(mesh.indices.data()),
                                   mesh.indices.size() * sizeof(std::uint32_t));
    const std::size_t h = std::hash<std::string_view>{}(vertices);
    return h ^ (std::hash<std::string_view>{}(indices) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

} // namespace

GlMesh::~GlMesh() {
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
    if (vao) glDeleteVertexArrays(1, &vao);
}

std::shared_ptr<GlMesh> GlMeshCache::upload(const Mesh& mesh) {
    auto gl = std::make_shared<GlMesh>();
    glGenVertexArrays(1, &gl->vao);
    glGenBuffers(1, &gl->vertexBuffer);
    glGenBuffers(1, &gl->indexBuffer);
    glBindVertexArray(gl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it must be bound while the array
    // is; the unbinding below leaves it in place.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    // After the instance columns (3 to 9), which the renderer binds per draw.
    glEnableVertexAttribArray(vertexColorLocation);
    glVertexAttribPointer(vertexColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(MeshVertex, color)));
    glBindVertexArray(0);
    gl->indexCount = static_cast<GLsizei>(mesh.indices.size());
    gl->low = mesh.boundsMin(), gl->high = mesh.boundsMax();
    // The sphere is centred on the box and reaches its corner: a box from -1 to 1 on each axis
    // gives centre 0 and radius 1.73.
    gl->centre = (gl->low + gl->high) * 0.5f;
    gl->radius = glm::length(gl->high - gl->centre);
    return gl;
}

const GlMesh* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    Entry& e = entries_[mesh.get()];
    // A new mesh can be given the address of a dead one, so the address alone proves nothing; the
    // owner must be the same mesh.
    const bool sameOwner = !e.owner.expired() && e.owner.lock() == mesh;
    if (sameOwner && e.version == mesh->version() && e.gl) return e.gl.get();

    const std::size_t hash = shapeHash(*mesh);
    std::shared_ptr<GlMesh> shared = shapes_[hash].lock();
    if (!shared || shared->indexCount != static_cast<GLsizei>(mesh->indices.size())) {
        shared = upload(*mesh);
        shapes_[hash] = shared;
    }
    e.owner = mesh;
    e.version = mesh->version();
    e.gl = std::move(shared);
    return e.gl.get();
}

void GlMeshCache::collect() {
    // Entries go first: erasing them drops the copies they hold, and the shapes left without an
    // owner can then be erased in the same call.
    std::erase_if(entries_, [](const auto& entry) { return entry.second.owner.expired(); });
    std::erase_if(shapes_, [](const auto& shape) { return shape.second.expired(); });
}

std::size_t GlMeshCache::uploads() const {
    std::size_t live = 0;
    for (const auto& [hash, shape] : shapes_) live += !shape.expired();
    return live;
}

} // namespace engine
