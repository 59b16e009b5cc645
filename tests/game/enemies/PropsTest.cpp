// Spawners, ambient sounds, timed removal, rotators, movers, markers and parking.
#include "game/enemies/Park.h"
#include "game/enemies/RandomSound.h"
#include "game/enemies/RotateCameraAround.h"
#include "game/enemies/RotateObjectC.h"
#include "game/enemies/SelfDestruct.h"
#include "game/enemies/Spawner.h"
#include "game/enemies/TransformGameObject.h"
#include "game/enemies/vTranslateObject.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using testing_support::TestWorld;

namespace {

constexpr float frame = TestWorld::frameSeconds;

// The tolerance applies to each axis separately, not to the distance between the points.
void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Counts the copies a spawner makes of "Crate".
struct SpawnCount {
    int made = 0;
    // The template's function captures this, so the counter must stay where it is, uncopied, for
    // as long as the world can still spawn a crate. Create it before the spawner runs, or there is
    // no "Crate" to be found.
    explicit SpawnCount(TestWorld& world) {
        world.engine().resources().add<engine::Template>(
            "Crate", std::make_shared<engine::Template>(engine::Template{[this](GameObject&) { ++made; }}));
    }
};

// Configures the spawner while inactive, so that it starts with its real period and not the
// defaults. Tests that watch only the drift register no "Crate": with a period of 6 s nothing is
// due in the short time they run.
Spawner& spawner(TestWorld& world, float frequency, bool onStart, float moveAmount = 0, float turnAmount = 0) {
    auto& object = world.create("Spawner");
    object.setActive(false);
    auto& s = object.addComponent<Spawner>();
    s.prefabToSpawn = "Crate";
    s.spawnFrequency = frequency;
    s.spawnOnStart = onStart;
    s.moveAmount = moveAmount;
    s.turnAmount = turnAmount;
    object.setActive(true);
    return s;
}

} // namespace

TEST(Spawner, SpawnsOnItsPeriod) {
    struct Case {
        const char* name;
        float frequency;
        bool onStart;
        float seconds;
        int expected;
    };
    // The times sit slightly off the period, 5.9 below and 6.05 above 6, so that rounding to whole
    // frames cannot flip a count. With a period of 0 or less the count equals the number of
    // frames, 10 in 10.
    const Case cases[] = {
        {"nothing before the first period", 6, false, 5.9f, 0},
        {"first timed spawn after the period", 6, false, 6.05f, 1},
        {"two periods", 6, false, 12.1f, 2},
        {"one more at the start", 6, true, frame, 1},
        {"start and first period", 6, true, 6.05f, 2},
        {"period 0 spawns every frame", 0, false, 10 * frame, 10},
        {"a negative period spawns every frame", -1, false, 10 * frame, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        SpawnCount count(world);
        spawner(world, c.frequency, c.onStart);
        world.advance(c.seconds);
        EXPECT_EQ(count.made, c.expected);
    }
}

TEST(Spawner, SpawnsUprightWhereItStandsAndNothingWithoutATemplate) {
    TestWorld world;
    SpawnCount count(world);
    auto& s = spawner(world, 6, true);
    // The pose is set after activation and the crate still appears at (3, 1, 2), so the start
    // spawn takes place in the first frame and not while the object is being activated.
    s.transform().setPosition({3, 1, 2});
    s.transform().setEulerAngles({0, 45, 0});
    world.step();
    GameObject* crate = world.engine().find("Crate");
    ASSERT_NE(crate, nullptr);
    expectNear(crate->transform().position(), {3, 1, 2});
    // The spawner is turned by 45 degrees but the crate stays at 0: the position is handed on and
    // the rotation is not.
    EXPECT_NEAR(crate->transform().eulerAngles().y, 0, 1e-3);

    s.prefabToSpawn.clear();
    // Called directly, so the empty name is tested without waiting for a period. The count stays
    // at the one crate made at the start.
    s.Spawn();
    EXPECT_EQ(count.made, 1);
    EXPECT_TRUE(world.log().errors().empty());
}

// The drift is given per frame at 60 frames a second; at 30 it must cover
// the same ground in the same game time, and none while paused.
TEST(Spawner, DriftsAndTurnsPerSecondOfGameTime) {
    struct Case {
        const char* name;
        float fps;
        float timeScale;
        float forward, yaw; // after one second of real time
    };
    // An amount of 5 per frame at 60 frames is 300 a second. At 30 frames each step must therefore
    // cover 10, and a time scale of 0.25 brings the total down to 75.
    const Case cases[] = {
        {"60 frames a second", 60, 1, 300, 300},
        {"30 frames a second", 30, 1, 300, 300},
        {"paused", 60, 0, 0, 0},
        {"slow motion", 30, 0.25f, 75, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld world;
        // Moving and turning are kept on separate objects. A spawner doing both would follow a
        // curve, and its z would no longer equal the distance covered.
        auto& mover = spawner(world, 6, false, 5, 0);
        auto& turner = spawner(world, 6, false, 0, 5);
        world.time().timeScale = c.timeScale;
        // Drives the engine directly because the frame length varies by case, whereas TestWorld
        // steps by its fixed frameSeconds.
        for (int i = 0; i < static_cast<int>(c.fps); ++i) world.engine().frame(1.0f / c.fps);
        EXPECT_NEAR(mover.transform().position().z, c.forward, 0.01f);
        const float yaw = turner.transform().eulerAngles().y;
        // Brings both angles into the same range first, so that a yaw reported as -60 matches the
        // expected 300.
        EXPECT_NEAR(std::fmod(yaw + 360, 360.0f), std::fmod(c.yaw, 360.0f), 0.01f);
    }
}

TEST(Spawner, MovesItsPerFrameAmountEachFrameAtSixty) {
    TestWorld world;
    auto& s = spawner(world, 6, false, 5, 5);
    world.step(2); // the first frame starts it
    const Vec3 before = s.transform().position();
    const float yawBefore = s.transform().eulerAngles().y;
    world.step();
    // Measured as a length, since this spawner also turns and its step is not along a fixed axis.
    EXPECT_NEAR(glm::length(s.transform().position() - before), 5, 1e-3);
    EXPECT_NEAR(s.transform().eulerAngles().y - yawBefore, 5, 1e-3);
}

TEST(RandomSound, PlaysAClipEveryIntervalAfterTheFirstWait) {
    TestWorld world;
    auto& object = world.create("Birds");
    object.setActive(false);
    auto& source = object.addComponent<engine::AudioSource>();
    auto& sound = object.addComponent<RandomSound>();
    // Equal limits take the chance out of the random wait, which makes the times below exact to
    // within a few frames.
    sound.randomTime = {2, 2};
    // A tenth of a second: each play is seen starting and ending.
    sound.randomClips = {std::make_shared<engine::AudioClip>("chirp", std::vector<float>(100, 0.0f), 1000)};
    object.setActive(true);

    world.step();
    // The clock is read after the first frame, when the component has started, because the first
    // wait counts from there.
    const float started = world.time().time;
    std::vector<float> starts;
    bool wasPlaying = false;
    while (world.time().time < started + 7) {
        world.step();
        const bool playing = source.isPlaying();
        // Counts the change from silent to playing, not the frames spent playing. It works because
        // the clip ends well before the next one starts.
        if (playing && !wasPlaying) starts.push_back(world.time().time);
        wasPlaying = playing;
    }
    // With a wait of 2 s the starts fall near 2, 4 and 6 s within the 7 s watched. A sound played
    // at once would add a fourth.
    ASSERT_EQ(starts.size(), 3u);
    EXPECT_NEAR(starts[0] - started, 2, 3 * frame) << "not at once";
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], 2, 1.5f * frame);
}

TEST(RandomSound, FallsSilentWhenItsSourceIsRemoved) {
    TestWorld world;
    auto& object = world.create("Birds");
    object.setActive(false);
    auto& source = object.addComponent<engine::AudioSource>();
    auto& sound = object.addComponent<RandomSound>();
    sound.randomTime = {0.5f, 0.5f};
    sound.randomClips = {std::make_shared<engine::AudioClip>("chirp", std::vector<float>(100, 0.0f), 1000)};
    object.setActive(true);
    world.step();
    world.engine().destroy(source);
    world.advance(2); // four intervals with nothing to play on
    // Asked through the object, because the source reference must not be used once its component
    // is destroyed.
    EXPECT_EQ(object.getComponent<engine::AudioSource>(), nullptr);
    EXPECT_EQ(object.getComponent<RandomSound>(), &sound) << "the sound itself stays";
}

TEST(SelfDestruct, RemovesItsObjectAfterItsTime) {
    struct Case {
        float seconds;
        bool goneAt3, goneAt5;
    };
    // With 4 s the object is still there at 3 s and gone by 5.1 s. The value 0 stands for no
    // removal at all, not for immediate removal.
    for (const Case& c : {Case{4, false, true}, Case{0, false, false}}) {
        SCOPED_TRACE(c.seconds);
        TestWorld world;
        auto& object = world.create("Shell");
        object.addComponent<SelfDestruct>().selfdestruct_in = c.seconds;
        // A Ref tests false once its object is destroyed, which a plain C++ reference cannot tell.
        engine::Ref<GameObject> ref(object);
        world.advance(3);
        EXPECT_EQ(!ref, c.goneAt3);
        world.advance(2.1f);
        EXPECT_EQ(!ref, c.goneAt5);
        if (c.seconds == 0) {
            world.advance(30);
            EXPECT_TRUE(ref) << "0 keeps the object";
        }
    }
}

TEST(RotateObjectC, SpinsPerSecondOfGameTimeAndStopsWhenPaused) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        TestWorld world;
        auto& object = world.create("Fan");
        auto& spin = object.addComponent<RotateObjectC>();
        spin.rotateY = 30;
        world.step(); // started
        const float before = object.transform().eulerAngles().y;
        // Changed after the start, so the scale of 0 stops a rotator that is already running.
        world.time().timeScale = scale;
        world.advance(1);
        // One second at 30 degrees a second gives 30 at normal speed and 0 when paused.
        EXPECT_NEAR(object.transform().eulerAngles().y - before, 30 * scale, 0.05f);
    }
}

TEST(vTranslateObject, MovesAlongItsOwnForward) {
    TestWorld world;
    auto& object = world.create("Truck");
    object.transform().setEulerAngles({0, 90, 0}); // facing +X
    object.addComponent<vTranslateObject>().speed = 3;
    world.step();
    const Vec3 before = object.transform().position();
    world.advance(1);
    // Turned to face +X, three metres in a second must appear on x alone. Movement along the
    // world's forward axis would show up on z instead.
    expectNear(object.transform().position() - before, {3, 0, 0}, 0.01f);
}

TEST(RotateCameraAround, OrbitsItsTargetFacingIt) {
    TestWorld world;
    auto& centre = world.create("Centre");
    centre.transform().setPosition({0, 0, 0});
    auto& camera = world.create("Camera");
    // Sets the circle to check: radius 10 around the centre, at a height of 2 that must not
    // change.
    camera.transform().setPosition({10, 2, 0});
    auto& orbit = camera.addComponent<RotateCameraAround>();
    orbit.ObjectLookAt = centre;
    orbit.speed = 90;
    world.step();
    world.advance(1);
    const Vec3 at = camera.transform().position();
    EXPECT_NEAR(std::hypot(at.x, at.z), 10, 0.01f) << "stays on its circle";
    EXPECT_NEAR(at.y, 2, 1e-3);
    // At 90 degrees a second the camera goes from x = 10 to x near 0, so z is near 10 or -10. The
    // absolute value leaves the direction of travel open.
    EXPECT_NEAR(std::abs(at.z), 10, 0.3f) << "a quarter turn in a second";
    const Vec3 toCentre = glm::normalize(Vec3{0, 0, 0} - at);
    // The camera must also tilt down at the centre: looking level from a height of 2 at radius 10
    // would give only about 0.98 and fail.
    EXPECT_GT(glm::dot(camera.transform().forward(), toCentre), 0.99f);
}

TEST(TransformGameObject, SnapsOntoItsMarker) {
    TestWorld world;
    auto& marker = world.create("Marker");
    marker.transform().setPosition({4, 5, 6});
    marker.transform().setEulerAngles({0, 120, 0});
    auto& object = world.create("Door");
    auto& snap = object.addComponent<TransformGameObject>();
    snap.ChangePosition(); // no marker yet: stays
    expectNear(object.transform().position(), {0, 0, 0});
    snap.pos = marker;
    // The same call as before, now with a marker: position and rotation are both taken over in one
    // go.
    snap.ChangePosition();
    expectNear(object.transform().position(), {4, 5, 6});
    EXPECT_NEAR(object.transform().eulerAngles().y, 120, 1e-3);
}

TEST(Park, TintsItsSpriteWhenParked) {
    TestWorld world;
    auto& object = world.create("Bay");
    auto& sprite = object.addComponent<engine::SpriteRenderer>();
    auto& park = object.addComponent<Park>();
    park.colorParked = engine::Color{0, 1, 0, 1};
    world.step();
    // Red is the channel that tells: it is 1 before parking and 0 in the parked colour, so it
    // shows that the tint waits for Parked().
    EXPECT_EQ(sprite.material().color.r, 1);
    park.Parked();
    EXPECT_EQ(sprite.material().color.r, 0);
    EXPECT_EQ(sprite.material().color.g, 1);
}
