#include "platform/backend/sdl/GlMeshCache.h"

#include <cstddef>

namespace engine {

GlMeshCache::~GlMeshCache() {
    for (auto& [key, e] : entries_) release(e.gl);
}

void GlMeshCache::release(GlMesh& m) {
    glDeleteBuffers(1, &m.vertexBuffer);
    glDeleteBuffers(1, &m.indexBuffer);
    glDeleteVertexArrays(1, &m.vao);
    m = GlMesh{};
}

const GlMesh* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->indices.empty() || mesh->vertices.empty()) return nullptr;
    Entry& e = entries_[mesh.get()];
    const bool sameOwner = !e.owner.expired() && e.owner.lock() == mesh;
    if (sameOwner && e.version == mesh->version()) return &e.gl;

    if (!e.gl.vao) {
        glGenVertexArrays(1, &e.gl.vao);
        glGenBuffers(1, &e.gl.vertexBuffer);
        glGenBuffers(1, &e.gl.indexBuffer);
    }
    glBindVertexArray(e.gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices.size() * sizeof(MeshVertex)),
                 mesh->vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(std::uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);

    e.owner = mesh;
    e.version = mesh->version();
    e.gl.indexCount = static_cast<GLsizei>(mesh->indices.size());
    e.gl.centre = (mesh->boundsMin() + mesh->boundsMax()) * 0.5f;
    e.gl.radius = glm::length(mesh->boundsMax() - e.gl.centre);
    return &e.gl;
}

void GlMeshCache::collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            release(it->second.gl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
