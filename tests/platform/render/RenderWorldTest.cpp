// The registry the video backend draws from, and the small render
// components game code changes at run time.
#include "platform/render/FarModel.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh3D.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

// The fixture is empty and only carries the type: the lifecycle test below runs once for each
// entry in Drawables. An entry added there also needs its own branch in countIn.
template <class T>
class Registry : public testing::Test {};
using Drawables =
    testing::Types<MeshRenderer, FarModel, Light, ParticleEmitter, LineRenderer, SpriteRenderer, TextMesh3D>;
TYPED_TEST_SUITE(Registry, Drawables);

// `if constexpr` keeps just the branch that matches T, so one test body can reach seven
// differently named registry lists.
template <class T>
std::size_t countIn(const RenderWorld& w) {
    if constexpr (std::is_same_v<T, MeshRenderer>) return w.meshRenderers().size();
    if constexpr (std::is_same_v<T, FarModel>) return w.farModels().size();
    if constexpr (std::is_same_v<T, Light>) return w.lights().size();
    if constexpr (std::is_same_v<T, ParticleEmitter>) return w.particleEmitters().size();
    if constexpr (std::is_same_v<T, LineRenderer>) return w.lineRenderers().size();
    if constexpr (std::is_same_v<T, SpriteRenderer>) return w.spriteRenderers().size();
    if constexpr (std::is_same_v<T, TextMesh3D>) return w.textMeshes().size();
}

TYPED_TEST(Registry, ListsAComponentOnlyWhileItIsActiveAndEnabled) {
    TestWorld world;
    GameObject& parent = world.create("Parent");
    auto& c = world.create("Child", &parent.transform()).addComponent<TypeParam>();
    const auto& render = world.engine().system<RenderWorld>();
    EXPECT_EQ(countIn<TypeParam>(render), 1u);
    c.setEnabled(false);
    EXPECT_EQ(countIn<TypeParam>(render), 0u);
    c.setEnabled(true);
    // The child's own enabled flag is true again here, so the count can drop only because its
    // parent is inactive.
    parent.setActive(false);
    EXPECT_EQ(countIn<TypeParam>(render), 0u);
    parent.setActive(true);
    EXPECT_EQ(countIn<TypeParam>(render), 1u);
    world.engine().destroy(parent);
    // The count is read after a step, so the test does not demand that destroy removes the child
    // at once.
    world.step();
    EXPECT_EQ(countIn<TypeParam>(render), 0u);
}

TEST(MeshRendererMaterial, OwnCopyTintsOneRendererAndSwapReplacesIt) {
    TestWorld world;
    auto shared = Material::make(Color::gray(), false, "Plane");
    auto burnt = Material::make(Color::black(), false, "Burnt");
    auto& a = world.create("A").addComponent<MeshRenderer>(Mesh::box(), shared);
    auto& b = world.create("B").addComponent<MeshRenderer>(Mesh::box(), shared);
    // Asking for material() gives this renderer its own copy and puts it in sharedMaterial, which
    // is why a.sharedMaterial turns red while b and the original stay gray.
    a.material().color = Color::red();
    EXPECT_EQ(a.sharedMaterial->color, Color::red());
    EXPECT_EQ(b.sharedMaterial->color, Color::gray()); // the tint did not spread
    EXPECT_EQ(shared->color, Color::gray());
    b.setMaterial(burnt); // the wreck's look
    EXPECT_EQ(b.sharedMaterial, burnt);
    b.material().color = Color::white(); // a copy again, not the shared one
    EXPECT_EQ(burnt->color, Color::black());
}

TEST(MeshRendererParts, AComposedModelIsATreeOfPlacedParts) {
    TestWorld world;
    GameObject& plane = world.create("Aircraft");
    plane.transform().setPosition({10, 0, 0});
    auto& wing = MeshRenderer::addPart(plane.transform(), "Wing", Mesh::box({4, 0.2f, 1}),
                                       Material::make(Color::gray()), {0, 0.5f, 0}, Vec3{1}, {0, 0, 10});
    EXPECT_EQ(plane.transform().find("Wing"), &wing.transform());
    // The part is placed relative to its parent: 10 + 0 along x and 0 + 0.5 along y. Its 10 degree
    // roll turns it about its own origin and so does not shift it.
    EXPECT_LT(glm::distance(wing.transform().position(), Vec3{10, 0.5f, 0}), 1e-5f);
    EXPECT_NEAR(wing.transform().localEulerAngles().z, 10, 1e-3f);
}

TEST(SpriteRendererMaterial, MaterialColourTintsTheDrawnSprite) {
    // The parking spot turns its material instance to the parked colour.
    TestWorld world;
    auto& spot = world.create("Park").addComponent<SpriteRenderer>();
    spot.sprite = Sprite::make("Spot", Color(1, 1, 1, 0.5f));
    // materialIfAny only looks, while material() creates the instance on first use; until then the
    // sprite's own colour is drawn.
    EXPECT_EQ(spot.materialIfAny(), nullptr);
    EXPECT_EQ(spot.drawColor(), Color(1, 1, 1, 0.5f));
    spot.material().color = Color::green();
    // The colours multiply per channel: (1, 1, 1, 0.5) times green (0, 1, 0, 1) keeps the sprite's
    // half alpha.
    EXPECT_EQ(spot.drawColor(), Color(0, 1, 0, 0.5f));
}

TEST(LinePoints, SetByIndexAndReportedInWorldSpace) {
    TestWorld world;
    auto& tracer = world.create("Tracer").addComponent<LineRenderer>();
    tracer.setPositionCount(2);
    tracer.setPosition(0, {0, 1, 0});
    tracer.setPosition(1, {0, 1, 50});
    tracer.setPosition(2, {9, 9, 9}); // past the end: ignored
    tracer.setPosition(-1, {9, 9, 9});
    EXPECT_EQ(tracer.worldPositions(), (std::vector<Vec3>{{0, 1, 0}, {0, 1, 50}}));
    EXPECT_EQ(tracer.getPosition(5), Vec3{0});
    // The stored points stay the same but now count as local, so the object's offset is added: (0,
    // 1, 50) becomes (1, 1, 50).
    tracer.useWorldSpace = false;
    tracer.transform().setPosition({1, 0, 0});
    EXPECT_EQ(tracer.worldPositions(), (std::vector<Vec3>{{1, 1, 0}, {1, 1, 50}}));
    tracer.setPositionCount(-1);
    EXPECT_EQ(tracer.positionCount(), 0);
}

TEST(TextMesh3DSize, CountsCharactersNotBytesAndGrowsWithLines) {
    TextMesh3D label;
    label.characterSize = 0.1f;
    label.fontSize = 50; // a line is 0.5 world units
    label.text = "[1] Fire";
    const Vec2 one = label.approximateSize();
    // Eight characters, like the text before, but eleven bytes in UTF-8, as ü takes two and €
    // three.
    label.text = "[1] Feü€";
    EXPECT_FLOAT_EQ(label.approximateSize().x, one.x);
    // Width follows the longest line, so the three characters of the second line change only the
    // height.
    label.text = "[1] Fire\n[2]";
    EXPECT_FLOAT_EQ(label.approximateSize().x, one.x);
    EXPECT_FLOAT_EQ(label.approximateSize().y, 2 * one.y);
    EXPECT_FLOAT_EQ(label.lineHeight(), 0.5f);
}

} // namespace
