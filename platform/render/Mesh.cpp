/*
 * Generates simple shapes as indexed triangles, merges meshes and remakes them for flat shading.
 * The shape makers feed a local Builder, which settles each triangle's winding from its vertices'
 * normals, so those vertices must be added first, with correct normals. Round shapes get their
 * coarse copy last, once the mesh is complete. append and setColor change a mesh in place and end
 * with touch, which drops that copy; flatShaded leaves its source alone and returns a new mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <array>
#include <map>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// Segments around a round shape's coarse copy: a few pixels across show no more.
constexpr int farSegments = 6;

// Collects one mesh. It writes the arrays directly without touch, so a finished shape still has
// its initial version.
struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh->vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(mesh->vertices.size() - 1);
    }
    // Keeps every generator's winding right without hand-checking each one:
    // the triangle is flipped when it faces away from its vertices' normals.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const auto& v = mesh->vertices;
        const Vec3 face = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        const Vec3 normal = v[a].normal + v[b].normal + v[c].normal;
        // A zero dot product, as from a triangle without area, leaves the order as given.
        if (glm::dot(face, normal) < 0) std::swap(b, c);
        mesh->indices.insert(mesh->indices.end(), {a, b, c});
    }
    // Corners must run around the outline, in either direction, because the split is along the a-c
    // diagonal.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    std::shared_ptr<Mesh> done(std::string name) {
        mesh->name = std::move(name);
        return mesh;
    }
};

} // namespace

std::shared_ptr<Mesh> Mesh::box(const Vec3& size) {
    Builder b;
    const Vec3 h = size * 0.5f;
    const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    // Each face has its own four vertices, 24 in all, since a shared corner could not hold three
    // normals.
    for (const Vec3& n : normals) {
        // Two axes across the face.
        const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        const Vec3 v = glm::cross(n, u);
        // n picks out one half-size: for size (2, 4, 6) the +X face has c = (1, 0, 0), du = (0, 2,
        // 0) and dv = (0, 0, 3).
        const Vec3 c = n * h;
        const Vec3 du = u * h, dv = v * h;
        const auto i0 = b.vertex(c - du - dv, n, {0, 0});
        const auto i1 = b.vertex(c + du - dv, n, {1, 0});
        const auto i2 = b.vertex(c + du + dv, n, {1, 1});
        const auto i3 = b.vertex(c - du + dv, n, {0, 1});
        b.quad(i0, i1, i2, i3);
    }
    return b.done("Box");
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    Builder b;
    for (int r = 0; r <= rings; ++r) {
        const float phi = pi * static_cast<float>(r) / static_cast<float>(rings); // 0 at the top
        // The last column repeats the first one's positions so that u can reach 1 at the seam
        // instead of wrapping back to 0. The default 16 by 10 sphere thus has 17 x 11 = 187
        // vertices.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
            b.vertex(n * radius, n,
                     {static_cast<float>(s) / static_cast<float>(segments),
                      static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto i0 = static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            const auto i1 = i0 + 1, i2 = i0 + row + 1, i3 = i0 + row;
            // At the top pole i0 and i1 coincide, and at the bottom one i2 and i3 do, so the
            // triangle that would have no area is left out. 16 by 10 gives 320 - 32 = 288
            // triangles.
            if (r != 0) b.triangle(i0, i1, i2);
            if (r != rings - 1) b.triangle(i0, i2, i3);
        }
    auto sphere = b.done("Sphere");
    // The strict comparison ends the recursion: the copy has exactly farSegments segments and
    // makes no copy of its own.
    if (segments > farSegments) sphere->farVersion = Mesh::sphere(radius, farSegments, farSegments / 2 + 1);
    return sphere;
}

namespace {

// A ring of side vertices from y0 (radius r0) to y1 (radius r1), with caps where the radius is not zero.
std::shared_ptr<Mesh> lathe(float r0, float r1, float height, int segments, std::string name) {
    segments = std::max(segments, 3);
    Builder b;
    const float y0 = -height * 0.5f, y1 = height * 0.5f;
    // Keeps the normal at right angles to the side: radius 0.5 to 0 over height 1 gives slope 0.5,
    // and (1, 0.5) dotted with the side's direction (-0.5, 1) is 0. The height divides here, so it
    // must not be zero.
    const float slope = (r0 - r1) / height; // normal tilt of a cone side
    for (int s = 0; s <= segments; ++s) {
        const float theta = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 dir{std::cos(theta), 0, std::sin(theta)};
        const Vec3 n = glm::normalize(Vec3{dir.x, slope, dir.z});
        const float u = static_cast<float>(s) / static_cast<float>(segments);
        b.vertex(dir * r0 + Vec3{0, y0, 0}, n, {u, 0});
        b.vertex(dir * r1 + Vec3{0, y1, 0}, n, {u, 1});
    }
    for (int s = 0; s < segments; ++s) {
        // Bottom and top vertices alternate: i and i + 1 belong to this segment's start, i + 2 and
        // i + 3 to its end.
        const auto i = static_cast<std::uint32_t>(s * 2);
        if (r1 > 0 || r0 > 0) {
            // This triangle has its edge on the bottom ring and the next one on the top ring, so a
            // ring of radius zero drops its own. A cone gets one side triangle per segment, a
            // cylinder two.
            if (r0 > 0) b.triangle(i, i + 2, i + 1);
            if (r1 > 0) b.triangle(i + 1, i + 2, i + 3);
        }
    }
    // Caps add their own rim vertices because the side's normals point outward, not along the
    // axis.
    auto cap = [&](float y, float r, const Vec3& n) {
        if (r <= 0) return;
        const auto centre = b.vertex({0, y, 0}, n, {0.5f, 0.5f});
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
            const auto i = b.vertex({std::cos(theta) * r, y, std::sin(theta) * r}, n,
                                    {0.5f + 0.5f * std::cos(theta), 0.5f + 0.5f * std::sin(theta)});
            // The first pass only places a rim vertex; later ones join it to the one before, which
            // relies on rim vertices being added back to back.
            if (s > 0) b.triangle(centre, i - 1, i);
        }
    };
    cap(y0, r0, {0, -1, 0});
    cap(y1, r1, {0, 1, 0});
    return b.done(std::move(name));
}

// A round shape with its coarse copy for when it is seen small.
std::shared_ptr<Mesh> latheWithFarVersion(float r0, float r1, float height, int segments, const std::string& name) {
    auto mesh = lathe(r0, r1, height, segments, name);
    // Set after lathe has finished the mesh; a later touch would discard it.
    if (segments > farSegments) mesh->farVersion = lathe(r0, r1, height, farSegments, name);
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    return latheWithFarVersion(radius, radius, height, segments, "Cylinder");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    return latheWithFarVersion(radius, 0, height, segments, "Cone");
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth) {
    Builder b;
    const Vec3 n{0, 1, 0};
    const float hx = width * 0.5f, hz = depth * 0.5f;
    const auto i0 = b.vertex({-hx, 0, -hz}, n, {0, 0});
    const auto i1 = b.vertex({hx, 0, -hz}, n, {1, 0});
    const auto i2 = b.vertex({hx, 0, hz}, n, {1, 1});
    const auto i3 = b.vertex({-hx, 0, hz}, n, {0, 1});
    // In this order the corners' cross product points down -Y, so Builder swaps two of them to
    // face the plane up.
    b.quad(i0, i1, i2, i3);
    return b.done("Plane");
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    Builder b;
    const Vec3 n{0, 0, -1};
    const float hx = width * 0.5f, hy = height * 0.5f;
    const auto i0 = b.vertex({-hx, -hy, 0}, n, {0, 1});
    const auto i1 = b.vertex({hx, -hy, 0}, n, {1, 1});
    const auto i2 = b.vertex({hx, hy, 0}, n, {1, 0});
    const auto i3 = b.vertex({-hx, hy, 0}, n, {0, 0});
    b.quad(i0, i1, i2, i3);
    return b.done("Quad");
}

// `part` must be another mesh, as its index count is read again while this one's indices grow. The
// placement must be invertible for the normals.
Mesh& Mesh::append(const Mesh& part, const Mat4& placement, const Vec4& color) {
    // A mirroring placement flips the winding; swap two corners to keep faces outward.
    const bool mirrored = glm::determinant(Mat4{placement}) < 0;
    // The inverse transpose keeps normals square to stretched surfaces: under scale (2, 1, 1),
    // normal (1, 1, 0) becomes (0.5, 1, 0), still at right angles to the tangent (1, -1, 0), now
    // (2, -1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(placement)));
    // Taken before any vertex is added, so the part's indices shift past the ones already here.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vertices.reserve(vertices.size() + part.vertices.size());
    for (const MeshVertex& v : part.vertices) {
        const Vec3 n = normalMatrix * v.normal;
        const float length = glm::length(n);
        vertices.push_back(
            {Vec3{placement * Vec4{v.position, 1}}, length > 0 ? n / length : v.normal, v.uv, v.color * color});
    }
    indices.reserve(indices.size() + part.indices.size());
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        if (mirrored) indices.insert(indices.end(), {a, c, b});
        else indices.insert(indices.end(), {a, b, c});
    }
    touch();
    return *this;
}

std::shared_ptr<Mesh> Mesh::flatShaded() const {
    auto flat = std::make_shared<Mesh>();
    flat->name = name;
    // The corners: one per place and colour, with the vertices made there
    // (more than one only where faces need different normals at it). Only
    // vertices some triangle uses are kept.
    std::vector<std::vector<std::uint32_t>> corners;
    // Maps position and colour to an entry in `corners`. Floats must match exactly, so places
    // differing in the last bits stay separate. Texture coordinates are not compared and come out
    // as zero.
    std::map<std::array<float, 7>, std::uint32_t> cornerAt;
    std::vector<bool> claimed; // per vertex of the copy: its normal is a face's
    const auto cornerOf = [&](std::uint32_t i) {
        const MeshVertex& v = vertices[i];
        const std::array<float, 7> key{v.position.x, v.position.y, v.position.z, v.color.x,
                                       v.color.y,    v.color.z,    v.color.w};
        const auto [at, added] = cornerAt.try_emplace(key, static_cast<std::uint32_t>(corners.size()));
        if (added) {
            corners.push_back({static_cast<std::uint32_t>(flat->vertices.size())});
            flat->vertices.push_back({v.position, v.normal, Vec2{0}, v.color});
            claimed.push_back(false);
        }
        return at->second;
    };
    // Each triangle ends at a vertex with its own face normal: one of its
    // corners already carrying that normal, else one not yet claimed, else a
    // new vertex at one of them.
    constexpr float sameNormal = 0.9999f;
    flat->indices.reserve(indices.size());
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const std::uint32_t c[3] = {cornerOf(indices[t]), cornerOf(indices[t + 1]), cornerOf(indices[t + 2])};
        const Vec3 a = vertices[indices[t]].position, b = vertices[indices[t + 1]].position,
                   d = vertices[indices[t + 2]].position;
        const Vec3 cross = glm::cross(b - a, d - a);
        // A triangle without area has no face normal and borrows its first corner's.
        const Vec3 normal = glm::length(cross) > 0 ? glm::normalize(cross) : vertices[indices[t]].normal;
        int last = -1;
        std::uint32_t lastVertex = 0;
        // Reuse comes before claiming, so the two triangles of a flat quad can share one vertex
        // and leave other corners free for other faces. The tolerance allows a little under one
        // degree.
        for (int k = 0; k < 3 && last < 0; ++k)
            for (std::uint32_t v : corners[c[k]])
                if (claimed[v] && glm::dot(flat->vertices[v].normal, normal) >= sameNormal) {
                    last = k, lastVertex = v;
                    break;
                }
        for (int k = 0; k < 3 && last < 0; ++k)
            for (std::uint32_t v : corners[c[k]])
                if (!claimed[v]) {
                    last = k, lastVertex = v;
                    break;
                }
        if (last < 0) {
            last = 2;
            lastVertex = static_cast<std::uint32_t>(flat->vertices.size());
            const MeshVertex copy = flat->vertices[corners[c[2]].front()];
            flat->vertices.push_back(copy);
            // `claimed` must grow along with the vertices. Starting at false lets the step below
            // replace the copied normal with this face's.
            claimed.push_back(false);
            corners[c[2]].push_back(lastVertex);
        }
        if (!claimed[lastVertex]) {
            flat->vertices[lastVertex].normal = normal;
            claimed[lastVertex] = true;
        }
        // Turned so the chosen corner comes last; turning keeps the winding.
        const auto vertexAt = [&](int k) { return k == last ? lastVertex : corners[c[k]].front(); };
        flat->indices.insert(flat->indices.end(), {vertexAt((last + 1) % 3), vertexAt((last + 2) % 3), vertexAt(last)});
    }
    return flat;
}

Mesh& Mesh::setColor(const Vec4& color) {
    for (MeshVertex& v : vertices) v.color = color;
    touch();
    return *this;
}

// Scans every vertex on each call, including ones no triangle uses. An empty mesh gives the origin
// here and in boundsMax, so its box has no size.
Vec3 Mesh::boundsMin() const {
    if (vertices.empty()) return Vec3{0};
    Vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::min(m, v.position);
    return m;
}

Vec3 Mesh::boundsMax() const {
    if (vertices.empty()) return Vec3{0};
    Vec3 m = vertices.front().position;
    for (const auto& v : vertices) m = glm::max(m, v.position);
    return m;
}

} // namespace engine
