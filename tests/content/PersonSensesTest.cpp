// The person bot's eyes in a real level: a target is offered only while it
// is on screen and nothing stands between it and the eye, at the middle of
// what is drawn of it (never its collider's), and the HUD is read from the
// widgets the player sees.

#include "content/PersonSenses.h"
#include "game/enemies/EnemyStats.h"
#include "game/play/GameManager.h"
#include "game/play/GlobalValue.h"
#include "game/player/RPG.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "tests/content/LevelFixture.h"

#include <algorithm>
#include <cstdint>

namespace {

// Plays level 1 for each test and compares what content::lookAtScreen reports with the level
// itself: objects the test places there, the game's own counts and the bombers in flight. SetUp
// finds the camera that ahead() measures from, and target() builds an enemy at such a point. A
// percept is a snapshot, so a test changes the world, steps it and only then looks again. seen()
// picks one object out of that snapshot.
class PersonSenses : public LevelFixture {
protected:
    engine::Camera* camera = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        play(1);
        camera = engine::Camera::main(world.engine());
        // A fatal failure in SetUp keeps the test body from running, so the helpers and tests use
        // `camera` without checking it.
        ASSERT_NE(camera, nullptr);
    }

    // Measured from the camera's pose at the moment of the call; a point returned earlier does not
    // follow the camera.
    engine::Vec3 ahead(float metres) const {
        return camera->transform().position() + camera->transform().forward() * metres;
    }

    // A target drawn as a 2 m box round `at`, its collider set well above what is drawn.
    engine::GameObject& target(const engine::Vec3& at) {
        auto& object = world.create("Dummy");
        object.transform().setPosition(at);
        object.setTag("Enemy");
        object.addComponent<EnemyStats>();
        engine::MeshRenderer::addPart(object.transform(), "Body", engine::Mesh::box(engine::Vec3{2}),
                                      engine::Material::make(engine::Color::red()));
        auto& box = object.addComponent<engine::BoxCollider>();
        box.size = engine::Vec3{2, 2, 2};
        // The drawn box reaches from 1 m below `at` to 1 m above it, the collider from 0.1 m below
        // to 1.9 m above. Aiming at the collider's middle would be 0.9 m off, far beyond the 0.01
        // m the test allows.
        box.center = engine::Vec3{0, 0.9f, 0};
        return object;
    }

    // A target's id is its object's address. The result points into p.targets, so it is good only
    // as long as `p` is; null means the object was not offered.
    const content::SeenTarget* seen(const content::PersonPercept& p, const engine::GameObject& object) {
        const auto id = reinterpret_cast<std::uintptr_t>(&object);
        const auto it = std::find_if(p.targets.begin(), p.targets.end(), [&](const auto& t) { return t.id == id; });
        return it == p.targets.end() ? nullptr : &*it;
    }
};

TEST_F(PersonSenses, ATargetIsSeenOnlyInViewAndInLineOfSight) {
    auto& dummy = target(ahead(30));
    world.step();
    const content::PersonPercept open = content::lookAtScreen(world.engine());
    ASSERT_NE(seen(open, dummy), nullptr) << "in view and in the clear";
    const engine::Vec3 drawn = dummy.transform().position();
    EXPECT_LT(glm::length(seen(open, dummy)->position - drawn), 0.01f) << "the middle of what is drawn";

    auto& wall = world.create("Wall");
    wall.transform().setPosition(ahead(15));
    wall.addComponent<engine::BoxCollider>().size = engine::Vec3{8, 8, 1};
    world.step();
    EXPECT_EQ(seen(content::lookAtScreen(world.engine()), dummy), nullptr) << "behind a wall";

    // The wall goes before the dummy moves, so that only the dummy's place can hide it.
    world.engine().destroy(wall);
    dummy.transform().setPosition(camera->transform().position() - camera->transform().forward() * 30.0f);
    world.step();
    EXPECT_EQ(seen(content::lookAtScreen(world.engine()), dummy), nullptr) << "behind the player";

    // Back to where it was seen at first, so that only its death can explain the miss.
    dummy.transform().setPosition(ahead(30));
    dummy.getComponent<EnemyStats>()->Deal(1000);
    world.step();
    EXPECT_EQ(seen(content::lookAtScreen(world.engine()), dummy), nullptr) << "dead";
}

TEST_F(PersonSenses, TheHudIsReadAsItIsShown) {
    content::PersonPercept p;
    ASSERT_TRUE(world.stepUntil(
        [&] { return (p = content::lookAtScreen(world.engine())).weapon != content::HeldWeapon::None; }, 5));
    world.step(30);
    // Read afresh after the extra steps, so that the percept and the game's counts below belong to
    // the same moment.
    p = content::lookAtScreen(world.engine());
    EXPECT_TRUE(p.playing);
    EXPECT_EQ(p.weapon, content::HeldWeapon::RocketLauncher);
    const RPG* launcher = GameManager::ins->rpg.get();
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(p.clip, launcher->currentammo);
    EXPECT_EQ(p.reserve, launcher->ammo);
    EXPECT_EQ(p.guided, GlobalValue::SeekerRockets(world.engine()));
    EXPECT_EQ(p.targetsLeft, GameManager::ins->countRemainingTargets);
    EXPECT_FLOAT_EQ(p.baseBar, 1.0f);
    EXPECT_EQ(p.radar.size(), 2u) << "a blip for each bomber";
}

} // namespace

namespace {

float degreesApart(const engine::Vec3& a, const engine::Vec3& b) {
    // Rounding can take the dot product of two parallel unit vectors just past 1, where acos gives
    // NaN. The std::min below would then skip the very aircraft that matches best; hence the
    // clamp.
    return glm::degrees(std::acos(glm::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// The HUD's lead rings reach the bot as directions: each ring's aircraft is
// one of the bombers it sees.
TEST_F(PersonSenses, LeadRingsAreSeenWhereTheHudDrawsThem) {
    content::PersonPercept p;
    ASSERT_TRUE(world.stepUntil(
        [&] {
            // Ring and target must be in the same snapshot, because they are compared with each
            // other below.
            p = content::lookAtScreen(world.engine());
            return !p.leadRings.empty() && !p.targets.empty();
        },
        30))
        << "no lead ring on a bomber in view";
    for (const content::LeadRingSeen& ring : p.leadRings) {
        // 180 is the widest angle there is, so a ring with no aircraft among the targets fails the
        // check.
        float nearest = 180;
        for (const content::SeenTarget& t : p.targets)
            if (t.kind == content::SeenKind::Aircraft)
                nearest = std::min(nearest, degreesApart(ring.aircraft, t.position - p.eye));
        EXPECT_LT(nearest, 2.0f) << "a ring whose aircraft is none of those seen";
        EXPECT_GT(degreesApart(ring.aim, ring.aircraft), 0.5f) << "a ring ahead of its aircraft";
    }
}

} // namespace
