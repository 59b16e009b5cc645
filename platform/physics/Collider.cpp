/*
 * Ties a collider to the PhysicsWorld while it is enabled and turns its shape into world-space
 * triangles. appendWorldTriangles() reads shape(), so it follows whatever the concrete collider
 * describes. It adds to the caller's buffers without clearing them, so several colliders can share
 * one pair, and new indices are offset by the vertices already there.
 */
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <numbers>

namespace engine {

// The search starts at the collider's own object and climbs, so the nearest Rigidbody wins; null
// when no ancestor has one.
Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject().getComponent<Rigidbody>()) return rb;
    return nullptr;
}

PhysicsWorld& Collider::world() const { return engine().system<PhysicsWorld>(); }

void Collider::onEnable() { world().colliderEnabled(*this); }
void Collider::onDisable() { world().colliderDisabled(*this); }

namespace {

// A unit sphere as latitude rings; capsules stretch it apart at the equator.
void appendRoundShape(float radius, float cylinder, int axisIndex, const Mat4& toWorld, std::vector<Vec3>& vertices,
                      std::vector<unsigned>& indices) {
    // Gives 9 rings of 12 points, 108 vertices, joined by 192 triangles. The points of a pole ring
    // coincide, so one triangle of each pair there has practically no area.
    constexpr int rings = 8, segments = 12;
    const auto base = static_cast<unsigned>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = std::numbers::pi_v<float> * float(r) / rings; // 0 at the top
        // With radius 0.5 and cylinder 1 the top pole lies at y = 1 and the equator, ring 4, at
        // 0.5. Ring 5 is already shifted down, so the band between them spans the cylinder.
        const float y = std::cos(phi) * radius + (r <= rings / 2 ? cylinder * 0.5f : -cylinder * 0.5f);
        const float ring = std::sin(phi) * radius;
        for (int s = 0; s < segments; ++s) {
            const float theta = 2 * std::numbers::pi_v<float> * float(s) / segments;
            Vec3 p{ring * std::cos(theta), y, ring * std::sin(theta)};
            // The shape is built along Y; swapping components lays it along X or Z, so a pole at
            // (0, 1, 0) moves to (1, 0, 0) for axis 0.
            if (axisIndex == 0) p = Vec3{p.y, p.x, p.z};
            else if (axisIndex == 2) p = Vec3{p.x, p.z, p.y};
            vertices.push_back(Vec3(toWorld * Vec4(p, 1)));
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // The modulo closes the ring: with base 0, r = 0 and s = 11, a is 11, b is 0, c is 23
            // and d is 12.
            const unsigned a = base + unsigned(r * segments + s),
                           b = base + unsigned(r * segments + (s + 1) % segments);
            const unsigned c = a + segments, d = b + segments;
            indices.insert(indices.end(), {a, b, c, b, d, c});
        }
}

} // namespace

void Collider::appendWorldTriangles(std::vector<Vec3>& vertices, std::vector<unsigned>& indices) const {
    const ColliderShape s = shape();
    // The centre is applied in local space, before the object's own transform, so it turns and
    // scales with the object.
    const Mat4 toWorld = transform().localToWorldMatrix() * glm::translate(Mat4(1), s.center);
    const auto base = static_cast<unsigned>(vertices.size());
    switch (s.kind) {
    case ColliderShape::Kind::Box: {
        const Vec3 h = s.size * 0.5f;
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: corner 5 is (+x, -y, +z). The faces
        // table relies on this numbering.
        for (int i = 0; i < 8; ++i) {
            const Vec3 corner{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
            vertices.push_back(Vec3(toWorld * Vec4(corner, 1)));
        }
        static constexpr unsigned faces[36] = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4,
                                               2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
        for (unsigned f : faces) indices.push_back(base + f);
        break;
    }
    case ColliderShape::Kind::Sphere: appendRoundShape(s.radius, 0, 1, toWorld, vertices, indices); break;
    case ColliderShape::Kind::Capsule:
        // height includes both caps: 2 with radius 0.5 leaves a cylinder of 1. A height below two
        // radii gives a plain sphere.
        appendRoundShape(s.radius, std::max(0.0f, s.height - 2 * s.radius), std::clamp(s.direction, 0, 2), toWorld,
                         vertices, indices);
        break;
    case ColliderShape::Kind::Mesh:
        if (!s.mesh) break;
        for (const Vec3& v : s.mesh->vertices) vertices.push_back(Vec3(toWorld * Vec4(v, 1)));
        // One or two indices left over at the end are ignored: 7 indices give two triangles.
        for (std::size_t i = 0; i + 2 < s.mesh->indices.size(); i += 3) {
            const unsigned a = s.mesh->indices[i], b = s.mesh->indices[i + 1], c = s.mesh->indices[i + 2];
            const auto n = static_cast<unsigned>(s.mesh->vertices.size());
            // A triangle that names a vertex the mesh lacks is dropped, as its offset index could
            // land on another collider's vertices.
            if (a < n && b < n && c < n) indices.insert(indices.end(), {base + a, base + b, base + c});
        }
        break;
    }
}

} // namespace engine
