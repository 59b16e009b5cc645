// Procedural meshes: closed low-poly shapes with outward faces (the backend
// culls back faces, so a wrong winding is a missing face) and composed
// models built from placed, coloured parts.
#include "platform/render/Mesh.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <memory>
#include <ostream>

using namespace engine;

namespace {

struct Shape {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vec3 min, max;
};

void PrintTo(const Shape& c, std::ostream* out) { *out << c.name; }

class Shapes : public testing::TestWithParam<Shape> {};

TEST_P(Shapes, FacesPointOutwardAndBoundsMatchTheSize) {
    const Shape& shape = GetParam();
    const auto mesh = shape.make();
    ASSERT_GT(mesh->triangleCount(), 0u);
    ASSERT_EQ(mesh->indices.size() % 3, 0u);
    const Vec3 centre = (shape.min + shape.max) * 0.5f;
    for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) ASSERT_LT(mesh->indices[i + k], mesh->vertices.size());
        const MeshVertex& a = mesh->vertices[mesh->indices[i]];
        const MeshVertex& b = mesh->vertices[mesh->indices[i + 1]];
        const MeshVertex& c = mesh->vertices[mesh->indices[i + 2]];
        const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 0) << "degenerate triangle " << i / 3;
        EXPECT_GT(glm::dot(face, a.normal), 0) << "triangle " << i / 3 << " faces against its normal";
        // For these convex shapes outward also means away from the centre
        // (a plane has no inside: its faces point up).
        const Vec3 mid = (a.position + b.position + c.position) / 3.0f;
        const Vec3 outward = shape.min.y == shape.max.y ? Vec3{0, 1, 0} : mid - centre;
        EXPECT_GT(glm::dot(face, outward), 0) << "triangle " << i / 3 << " faces inward";
    }
    for (const MeshVertex& v : mesh->vertices) {
        EXPECT_NEAR(glm::length(v.normal), 1, 1e-4f);
        EXPECT_EQ(v.color, Vec4{1});
    }
    EXPECT_LT(glm::distance(mesh->boundsMin(), shape.min), 1e-4f);
    EXPECT_LT(glm::distance(mesh->boundsMax(), shape.max), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Builders, Shapes,
    testing::Values(
        Shape{"Box",
              [] {
                  return Mesh::box({2, 1, 4});
              },
              {-1, -0.5f, -2},
              {1, 0.5f, 2}},
        Shape{"Sphere", [] { return Mesh::sphere(0.5f, 12, 8); }, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        Shape{"Cylinder", [] { return Mesh::cylinder(0.5f, 2, 8); }, {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        Shape{"Cone", [] { return Mesh::cone(1, 2, 8); }, {-1, -1, -1}, {1, 1, 1}},
        Shape{"Plane", [] { return Mesh::plane(10, 6); }, {-5, 0, -3}, {5, 0, 3}},
        // The coarse copies drawn when a round shape is seen small: six sides, so
        // they reach sin(60 degrees) of the radius along z.
        Shape{"FarSphere",
              [] { return Mesh::sphere(0.5f, 12, 8)->farVersion; },
              {-0.5f, -0.5f, -0.433f},
              {0.5f, 0.5f, 0.433f}},
        Shape{"FarCylinder",
              [] { return Mesh::cylinder(0.5f, 2, 16)->farVersion; },
              {-0.5f, -1, -0.433f},
              {0.5f, 1, 0.433f}},
        Shape{"FarCone", [] { return Mesh::cone(1, 2, 16)->farVersion; }, {-1, -1, -0.866f}, {1, 1, 0.866f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FarVersion, RoundShapesCarryACoarserCopyThatAnEditDrops) {
    for (const auto& mesh : {Mesh::sphere(), Mesh::cylinder(), Mesh::cone()}) {
        SCOPED_TRACE(mesh->name);
        ASSERT_TRUE(mesh->farVersion);
        EXPECT_LT(mesh->farVersion->triangleCount() * 2, mesh->triangleCount());
        EXPECT_FALSE(mesh->farVersion->farVersion);
        // A recoloured or edited mesh no longer looks like its copy.
        mesh->setColor({1, 0, 0, 1});
        EXPECT_FALSE(mesh->farVersion);
    }
    EXPECT_FALSE(Mesh::box()->farVersion) << "twelve triangles are coarse enough";
    EXPECT_FALSE(Mesh::cylinder(0.5f, 1, 6)->farVersion) << "already as coarse as the copy would be";
}

TEST(FlatShadedCopy, SameTrianglesEachEndingAtItsFaceNormalWithFewerVertices) {
    // What the far copies of models are drawn from: every triangle where it
    // was, facing the same way, its last vertex carrying its face normal (the
    // one a flat-faced draw lights it by), and corners shared where they can be.
    struct Case {
        const char* name;
        std::shared_ptr<Mesh> mesh;
        std::size_t maxVertices;
    };
    Mesh twoColours;
    twoColours.append(*Mesh::box(), Mat4{1}, {1, 0, 0, 1}).append(*Mesh::box(), Mat4{1}, {0, 0, 1, 1});
    const Case cases[] = {
        {"Box", Mesh::box({2, 1, 4}), 8},                             // of 24
        {"FarCylinder", Mesh::cylinder(0.5f, 2, 16)->farVersion, 16}, // of 30
        {"FarCone", Mesh::cone(1, 2, 16)->farVersion, 13},            // of 22
        {"Sphere", Mesh::sphere(0.5f, 12, 8), Mesh::sphere(0.5f, 12, 8)->vertices.size()},
        // Two boxes in one place but of two colours stay two boxes.
        {"TwoColours", std::make_shared<Mesh>(twoColours), 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto flat = c.mesh->flatShaded();
        ASSERT_EQ(flat->indices.size(), c.mesh->indices.size());
        EXPECT_LE(flat->vertices.size(), c.maxVertices);
        for (std::size_t i = 0; i < flat->indices.size(); i += 3) {
            const MeshVertex &a = flat->vertices[flat->indices[i]], &b = flat->vertices[flat->indices[i + 1]],
                             &last = flat->vertices[flat->indices[i + 2]];
            const Vec3 face = glm::normalize(glm::cross(b.position - a.position, last.position - a.position));
            EXPECT_GT(glm::dot(last.normal, face), 0.9999f) << "triangle " << i / 3;
            // The same corners as the source triangle, turned at most.
            const Vec3 was[3] = {c.mesh->vertices[c.mesh->indices[i]].position,
                                 c.mesh->vertices[c.mesh->indices[i + 1]].position,
                                 c.mesh->vertices[c.mesh->indices[i + 2]].position};
            const Vec3 now[3] = {a.position, b.position, last.position};
            bool turned = false;
            for (int k = 0; k < 3; ++k)
                turned = turned || (now[0] == was[k] && now[1] == was[(k + 1) % 3] && now[2] == was[(k + 2) % 3]);
            EXPECT_TRUE(turned) << "triangle " << i / 3 << " moved or flipped";
            EXPECT_EQ(a.color, c.mesh->vertices[c.mesh->indices[i]].color);
        }
    }
}

TEST(ComposedMesh, PartsArePlacedColouredAndKeepFacingOutward) {
    Mesh model;
    const Mat4 wing = glm::translate(Mat4{1}, Vec3{3, 0, 0}) * glm::scale(Mat4{1}, Vec3{4, 0.2f, 1});
    const Mat4 mirrored = glm::scale(Mat4{1}, Vec3{-1, 1, 1}) * wing; // the other wing
    const std::uint64_t before = model.version();
    model.append(*Mesh::box(), wing, {1, 0, 0, 1}).append(*Mesh::box(), mirrored, {0, 0, 1, 1});
    EXPECT_GT(model.version(), before);
    const std::size_t half = Mesh::box()->vertices.size();
    ASSERT_EQ(model.vertices.size(), 2 * half);
    EXPECT_LT(glm::distance(model.boundsMin(), Vec3{-5, -0.1f, -0.5f}), 1e-5f);
    EXPECT_LT(glm::distance(model.boundsMax(), Vec3{5, 0.1f, 0.5f}), 1e-5f);
    EXPECT_EQ(model.vertices.front().color, (Vec4{1, 0, 0, 1}));
    EXPECT_EQ(model.vertices.back().color, (Vec4{0, 0, 1, 1}));
    for (std::size_t i = 0; i < model.indices.size(); i += 3) {
        const MeshVertex& a = model.vertices[model.indices[i]];
        const MeshVertex& b = model.vertices[model.indices[i + 1]];
        const MeshVertex& c = model.vertices[model.indices[i + 2]];
        EXPECT_NEAR(glm::length(a.normal), 1, 1e-4f);
        EXPECT_GT(glm::dot(glm::cross(b.position - a.position, c.position - a.position), a.normal), 0)
            << "triangle " << i / 3;
    }
    model.setColor({0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(model.vertices[half].color, (Vec4{0.5f, 0.5f, 0.5f, 1}));
}

} // namespace
