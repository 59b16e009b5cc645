// A model's one-mesh far copy: its parts' coarse versions in their places and
// colours, made again whenever a part changes so it never shows a stale look,
// and refused where one plain material cannot show the parts.
#include "platform/render/FarModel.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Texture.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <array>
#include <cmath>
#include <set>

using namespace engine;
using testing_support::TestWorld;

namespace {

// A small aircraft: a round body, a wing and a fin of another colour.
struct Model {
    explicit Model(TestWorld& world) : root(world.create("Plane")) {
        root.transform().setPosition({5, 20, 300});
        root.transform().setEulerAngles({0, 30, 0});
        far = &root.addComponent<FarModel>();
        body = &MeshRenderer::addPart(root.transform(), "Body", Mesh::cylinder(0.6f, 7), Material::make(grey), Vec3{0},
                                      Vec3{1}, Vec3{90, 0, 0});
        wing = &MeshRenderer::addPart(root.transform(), "Wing", Mesh::box({9, 0.15f, 1.6f}), body->sharedMaterial);
        fin = &MeshRenderer::addPart(root.transform(), "Fin", Mesh::box({0.12f, 1.4f, 1}), Material::make(dark),
                                     Vec3{0, 0.7f, -3.1f});
    }
    static constexpr Color grey{0.30f, 0.32f, 0.36f, 1}, dark{0.16f, 0.17f, 0.2f, 1};
    GameObject& root;
    FarModel* far;
    MeshRenderer *body, *wing, *fin;
};

std::set<std::array<float, 3>> coloursOf(const Mesh& mesh) {
    std::set<std::array<float, 3>> colours;
    for (const MeshVertex& v : mesh.vertices) colours.insert({v.color.x, v.color.y, v.color.z});
    return colours;
}

TEST(FarModel, MergesThePartsCoarseVersionsInPlaceAndColour) {
    TestWorld world;
    Model model(world);
    const auto& copy = model.far->mesh();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->triangleCount(),
              model.body->mesh->farVersion->triangleCount() + model.wing->mesh->triangleCount() +
                  model.fin->mesh->triangleCount());
    EXPECT_EQ(model.far->parts().size(), 3u);
    // In the model's own space: the wing's span, the fin's top, and the six
    // sides of the body's coarse version.
    EXPECT_LT(glm::distance(copy->boundsMin(), Vec3{-4.5f, -0.6f * std::sin(glm::radians(60.0f)), -3.6f}), 1e-4f);
    EXPECT_LT(glm::distance(copy->boundsMax(), Vec3{4.5f, 1.4f, 3.5f}), 1e-4f);
    const std::set<std::array<float, 3>> expected{{Model::grey.r, Model::grey.g, Model::grey.b},
                                                  {Model::dark.r, Model::dark.g, Model::dark.b}};
    EXPECT_EQ(coloursOf(*copy), expected);
    EXPECT_TRUE(FarModel::material()->flatFaces);
    EXPECT_EQ(world.engine().system<RenderWorld>().farModels().size(), 1u);
}

TEST(FarModel, LeavesOutFacesPressedTogether) {
    // Two crates side by side, and a nose cone on the front of a body: the
    // triangles where they meet cannot be seen from either side.
    struct Case {
        const char* name;
        std::function<void(Transform&)> build;
        std::size_t hidden;
    };
    const auto look = Material::make(Color::gray());
    const Case cases[] = {
        // Turned a quarter round, the second crate's face meets the first one's
        // triangle for triangle.
        {"crates",
         [&](Transform& t) {
             MeshRenderer::addPart(t, "A", Mesh::box(), look);
             MeshRenderer::addPart(t, "B", Mesh::box(), look, {1, 0, 0}, Vec3{1}, {90, 0, 0});
         },
         4},
        {"nose on a body",
         [&](Transform& t) {
             MeshRenderer::addPart(t, "Body", Mesh::cylinder(0.6f, 7), look, Vec3{0}, Vec3{1}, {90, 0, 0});
             MeshRenderer::addPart(t, "Nose", Mesh::cone(0.6f, 1.4f), look, {0, 0, 4.2f}, Vec3{1}, {90, 0, 0});
         },
         12},
        {"apart",
         [&](Transform& t) {
             MeshRenderer::addPart(t, "A", Mesh::box(), look);
             MeshRenderer::addPart(t, "B", Mesh::box(), look, {1.01f, 0, 0});
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        GameObject& root = world.create("Model");
        root.transform().setEulerAngles({0, 37, 0});
        c.build(root.transform());
        FarModel& far = root.addComponent<FarModel>();
        std::size_t triangles = 0;
        ASSERT_TRUE(far.mesh());
        for (const Ref<MeshRenderer>& part : far.parts())
            triangles += (part->mesh->farVersion ? part->mesh->farVersion : part->mesh)->triangleCount();
        EXPECT_EQ(far.mesh()->triangleCount(), triangles - c.hidden);
    }
}

TEST(FarModel, IsMadeAgainWhenAPartChangesAndRefusedWhenOneMaterialCannotShowIt) {
    // Each case changes one thing on a fresh model: the copy is made anew
    // (and shows the change), or there is none and the parts draw themselves.
    struct Case {
        const char* name;
        std::function<void(Model&)> change;
        bool merged;
        std::function<void(const Model&, const Mesh&)> check;
    };
    const auto burnt = Material::make(Color{0.11f, 0.10f, 0.09f, 1}, false, "burnt");
    const Case cases[] = {
        {"burnt",
         [&](Model& m) {
             for (MeshRenderer* p : {m.body, m.wing, m.fin}) p->setMaterial(burnt);
         },
         true, [](const Model&, const Mesh& copy) { EXPECT_EQ(coloursOf(copy).size(), 1u); }},
        {"tinted", [](Model& m) { m.fin->material().color = Color::red(); }, true,
         [](const Model&, const Mesh& copy) {
             EXPECT_EQ(coloursOf(copy).count({1, 0, 0}), 1u);
         }},
        {"part moved",
         [](Model& m) {
             m.fin->transform().setLocalPosition({0, 3, -3.1f});
         },
         true, [](const Model&, const Mesh& copy) { EXPECT_NEAR(copy.boundsMax().y, 3.7f, 1e-4f); }},
        {"part hidden", [](Model& m) { m.fin->gameObject().setActive(false); }, true,
         [](const Model& m, const Mesh& copy) {
             EXPECT_EQ(coloursOf(copy).size(), 1u);
             EXPECT_EQ(m.far->parts().size(), 2u);
         }},
        {"part taken off", [](Model& m) { m.fin->transform().setParent(nullptr, false); }, true,
         [](const Model& m, const Mesh&) { EXPECT_EQ(m.far->parts().size(), 2u); }},
        {"part destroyed", [](Model& m) { m.root.engine().destroy(m.fin->gameObject()); }, true,
         [](const Model& m, const Mesh&) { EXPECT_EQ(m.far->parts().size(), 2u); }},
        {"mesh swapped",
         [](Model& m) {
             m.wing->mesh = Mesh::box({20, 0.15f, 1.6f});
         },
         true, [](const Model&, const Mesh& copy) { EXPECT_NEAR(copy.boundsMax().x, 10, 1e-4f); }},
        {"see-through", [](Model& m) { m.fin->material().color.a = 0.5f; }, false, nullptr},
        {"glowing",
         [](Model& m) {
             m.fin->material().emission = Color{0.5f, 0, 0, 1};
         },
         false, nullptr},
        {"unlit", [](Model& m) { m.fin->material().unlit = true; }, false, nullptr},
        {"textured", [](Model& m) { m.fin->material().texture = Texture::circle(Color::white(), 8); }, false, nullptr},
        {"another layer", [](Model& m) { m.fin->gameObject().setLayer(5); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        Model model(world);
        const Mesh* before = model.far->mesh().get();
        ASSERT_TRUE(before);
        EXPECT_EQ(model.far->mesh().get(), before) << "made again with nothing changed";
        c.change(model);
        world.step();
        const auto& after = model.far->mesh();
        ASSERT_EQ(after != nullptr, c.merged);
        if (!after) continue;
        EXPECT_NE(after.get(), before);
        c.check(model, *after);
    }
}

} // namespace
