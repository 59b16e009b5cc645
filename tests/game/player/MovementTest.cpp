// Walking, running, crouching, jumping, falling and climbing through the
// real character controller.

#include "tests/game/player/PlayerFixture.h"

#include "game/player/Ladder.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <vector>

using player_test::Field;
using player_test::solidBox;

TEST(Movement, NoInputHoldsStillAndPausesTheFootsteps) {
    Field f;
    f.run(1.5f);
    f.world.axis("Vertical", 1);
    f.run(1);
    EXPECT_TRUE(f.movement().myAudioSource->isPlaying());
    const engine::Vec3 walked = f.position();
    EXPECT_GT(walked.z, 2.5f);

    // Half a second is allowed for leftover motion to die out before the reference position is
    // taken, so the full second after it must show no drift beyond a millimetre.
    f.world.axis("Vertical", 0);
    f.run(0.5f);
    const engine::Vec3 stopped = f.position();
    f.run(1);
    EXPECT_EQ(f.movement().targetDirection, engine::Vec3{0});
    EXPECT_NEAR(glm::length(f.position() - stopped), 0, 1e-3f);
    EXPECT_FALSE(f.movement().myAudioSource->isPlaying());
}

struct RunCase {
    const char* name;
    float h, v;
    bool running;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failures instead of its raw bytes.
void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class RunNeedsForward : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunNeedsForward, OnlyForwardMotionRuns) {
    const RunCase c = GetParam();
    Field f;
    f.run(1.5f);
    f.world.press("Fire2");
    f.world.axis("Horizontal", c.h);
    f.world.axis("Vertical", c.v);
    f.run(1);
    EXPECT_EQ(f.movement().running, c.running);
    // Speed is compared with the controller's own fields, so retuning either value does not break
    // the test. Fire2 stays held in each case, which leaves the axes as the only difference.
    EXPECT_FLOAT_EQ(f.movement().speed, c.running ? f.movement().runspeed : f.movement().normalspeed);
}

// The lambda turns each case's name into the test's suffix, so names must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, RunNeedsForward,
                         ::testing::Values(RunCase{"Forward", 0, 1, true}, RunCase{"Backward", 0, -1, false},
                                           RunCase{"Strafe", 1, 0, false}, RunCase{"StandingStill", 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CeilingCase {
    const char* name;
    float ceiling; // bottom of the slab above the feet; 0 for none
    bool crouches;
};

void PrintTo(const CeilingCase& c, std::ostream* out) { *out << c.name; }

class CrouchUnderCeiling : public ::testing::TestWithParam<CeilingCase> {};

TEST_P(CrouchUnderCeiling, NeedsHeadRoomEitherWay) {
    const CeilingCase c = GetParam();
    Field f;
    f.run(0.5f);
    f.world.tap("Crouch"); // crouch in the open
    ASSERT_TRUE(f.movement().crouching);
    // The slab is 1 thick and placed by its centre, hence the added half: a ceiling of 2.1 gives a
    // centre of 2.6 and a slab from 2.1 to 3.1. It appears only after the crouch, which therefore
    // happens in the open.
    if (c.ceiling > 0) solidBox(f.engine(), "Ceiling", {0, c.ceiling + 0.5f, 0}, {6, 1, 6});
    f.run(0.2f);
    f.world.tap("Crouch");
    f.run(0.1f);
    // With room the second tap stands the player up, so the flag is the opposite of c.crouches.
    // Under the 1.6 slab the tap is refused and the player stays crouched.
    EXPECT_EQ(f.movement().crouching, !c.crouches) << "standing up";

    // And from standing: the same room decides.
    f.movement().crouching = false;
    // The flag was written directly because a tap under a low slab leaves the player crouching, as
    // the first half has just checked.
    f.run(0.2f);
    f.world.tap("Crouch");
    EXPECT_EQ(f.movement().crouching, c.crouches) << "crouching down";
}

// The last two slabs bracket the room needed: 2.1 still refuses and 2.4 allows. OpenSky's 0 builds
// no slab at all.
INSTANTIATE_TEST_SUITE_P(Cases, CrouchUnderCeiling,
                         ::testing::Values(CeilingCase{"OpenSky", 0, true}, CeilingCase{"HighCeiling", 2.4f, true},
                                           CeilingCase{"LowCeiling", 1.6f, false},
                                           CeilingCase{"JustUnder", 2.1f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Movement, CrouchingLowersTheCapsuleAndTheEyes) {
    Field f;
    f.run(0.5f);
    f.world.tap("Crouch");
    f.run(2);
    EXPECT_FLOAT_EQ(f.capsule().height, f.movement().crouchHeight);
    EXPECT_NEAR(f.rig.eye->transform().localPosition().y, f.movement().cameralowposition, 0.01f);
    EXPECT_FALSE(f.movement().canclimb);
}

TEST(Movement, AJumpWhileCrouchedStandsUp) {
    Field f;
    // Jumps are refused before 1.2 s of game time, so the wait has to exceed that for the press
    // below to count.
    f.run(1.5f);
    f.world.tap("Crouch");
    ASSERT_TRUE(f.movement().crouching);
    f.world.press("Jump");
    // One frame only: moveDirection.y has to equal jumpHeight at take-off, before later frames in
    // the air can change it.
    f.world.step();
    EXPECT_FALSE(f.movement().crouching);
    EXPECT_FLOAT_EQ(f.movement().moveDirection.y, f.movement().jumpHeight);
}

TEST(Movement, NoJumpBeforeTheFirstMomentNorSoonAfterBeingAirborne) {
    Field f;
    f.world.press("Jump");
    // At 60 frames a second this is 69 frames with Jump held throughout, just short of the 1.2 s
    // limit. The next run reaches 1.65 s without a new press, so a held button is enough.
    f.run(1.15f);
    EXPECT_LT(f.position().y, 0.05f) << "no jump before 1.2 s of game time";
    f.run(0.5f);
    EXPECT_GT(f.position().y, 0.05f) << "the jump comes once the first moment and the interval have passed";
    f.world.release("Jump");

    // Every airborne frame re-arms the interval: the next jump comes that long after landing.
    f.movement().jumpinterval = 1.5f;
    // The player is still in the air from the first jump here, and this waits out the rest of it.
    ASSERT_TRUE(f.world.stepUntil([&] { return f.capsule().isGrounded(); }, 3));
    // The wait stopped on the first grounded frame, so the last airborne one is a frame earlier.
    // The interval is measured from there, not from the press.
    const float lastAirborne = f.world.time().time - testing_support::TestWorld::frameSeconds;
    f.world.press("Jump");
    ASSERT_TRUE(f.world.stepUntil([&] { return f.movement().moveDirection.y > 0; }, 3));
    EXPECT_NEAR(f.world.time().time - lastAirborne, f.movement().jumpinterval,
                2.5f * testing_support::TestWorld::frameSeconds);
}

struct FallCase {
    const char* name;
    float height;
    float falldamage;
    bool hurts;
};

void PrintTo(const FallCase& c, std::ostream* out) { *out << c.name; }

class FallDamage : public ::testing::TestWithParam<FallCase> {};

TEST_P(FallDamage, OnlyPastTheThreshold) {
    const FallCase c = GetParam();
    Field f(1, engine::Vec3{0, c.height, 0});
    f.movement().falldamage = c.falldamage;
    ASSERT_TRUE(f.world.stepUntil([&] { return f.capsule().isGrounded(); }, 6));
    f.run(0.1f);
    if (c.hurts) {
        EXPECT_LT(f.movement().hitpoints, 1000);
        // airTime x falldamage x 2, with about sqrt(2h / g) seconds in the air.
        const float air = std::sqrt(2 * c.height / f.movement().gravity);
        // The tolerance of 0.3 x falldamage is worth 0.15 s of air time, since each second costs 2
        // x falldamage. With a factor of 10 that is 3 hit points.
        EXPECT_NEAR(1000 - f.movement().hitpoints, air * c.falldamage * 2, c.falldamage * 0.3f);
    } else {
        EXPECT_FLOAT_EQ(f.movement().hitpoints, 1000);
    }
}

// The threshold lies somewhere between a fall from 30 and one from 80. The last case repeats the
// long fall with a factor of 0, so the product is zero and nothing is lost.
INSTANTIATE_TEST_SUITE_P(Cases, FallDamage,
                         ::testing::Values(FallCase{"ShortFall", 30, 10, false}, FallCase{"LongFall", 80, 10, true},
                                           FallCase{"LongFallWithoutDamageFactor", 80, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Movement, LadderWithoutInputStaysPutAndHidesTheWeapons) {
    Field f(1, engine::Vec3{0, 3, 0});
    playercontroller& m = f.movement();
    m.climbladder = true;
    m.climbdirection = engine::Vec3{0, 1, 0};
    m.ladderposition = f.position();
    m.ladderforward = engine::Vec3{0, 0, 1};
    f.run(0.5f);
    // The pull point equals the player's own position, so the vector between them has zero length.
    // Normalising such a vector would give NaN, which would then spread into the position.
    for (float component : {m.moveDirection.x, m.moveDirection.y, m.moveDirection.z})
        EXPECT_FALSE(std::isnan(component));
    EXPECT_NEAR(f.position().y, 3, 0.05f) << "no gravity on the ladder";
    EXPECT_TRUE(f.rig.selector->hideweapons);
    EXPECT_TRUE(f.rig.turn->climbing);

    // Up the ladder, as its volume keeps the pull point level with the player.
    f.world.axis("Vertical", 1);
    for (int i = 0; i < 60; ++i) {
        m.ladderposition = engine::Vec3{0, f.position().y, 0};
        f.world.step();
    }
    // The 60 frames count as one second, so climbspeed is checked as distance climbed per second
    // from the starting height of 3.
    EXPECT_NEAR(f.position().y, 3 + m.climbspeed * 1, 0.2f);
}

TEST(Movement, HurtSoundsPickFromWhatThereIs) {
    struct Case {
        int clips;
        bool sounds;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{3, true}}) {
        Field f;
        f.run(0.2f);
        f.movement().hurtsounds.clear();
        for (int i = 0; i < c.clips; ++i) f.movement().hurtsounds.push_back(engine::synth::hurt(i));
        // Both sources must be silent first: playing footsteps suppress the hurt sound, and a
        // landing sound still running on the second source would pass for one.
        f.movement().myAudioSource->stop();
        f.movement().myAudioSource2->stop(); // the landing
        f.movement().Damage(30);
        EXPECT_FLOAT_EQ(f.movement().hitpoints, 970) << c.clips << " clips";
        EXPECT_EQ(f.movement().myAudioSource2->isPlaying(), c.sounds) << c.clips << " clips";
        // A lone clip has no alternative, so avoiding repeats must not leave the player silent.
        if (c.clips == 1) {
            EXPECT_EQ(f.movement().myAudioSource2->clip(), f.movement().hurtsounds[0]);
        }
    }
}

TEST(Movement, HurtSoundsNeverPlayTheSameClipTwiceInARow) {
    Field f;
    f.run(0.2f);
    auto& m = f.movement();
    m.hurtsounds = {engine::synth::hurt(0), engine::synth::hurt(1), engine::synth::hurt(2)};
    std::vector<std::shared_ptr<engine::AudioClip>> played;
    // Forty hits of 1 leave 960 hit points, well above zero, where hurt sounds would stop.
    for (int i = 0; i < 40; ++i) {
        m.myAudioSource->stop();
        m.myAudioSource2->stop();
        m.Damage(1);
        played.push_back(m.myAudioSource2->clip());
    }
    for (std::size_t i = 1; i < played.size(); ++i) EXPECT_NE(played[i], played[i - 1]) << "hurt " << i;
    // Without this check, alternating between two clips would satisfy the loop above.
    for (const auto& clip : m.hurtsounds)
        EXPECT_NE(std::find(played.begin(), played.end(), clip), played.end()) << clip->name() << " is heard too";
}

TEST(Movement, NoHurtSoundOverFootstepsOrBelowZeroHitPoints) {
    Field f;
    f.run(0.2f);
    f.movement().myAudioSource->setClip(engine::synth::footstep(0));
    // Looping keeps the footsteps playing for as long as the check needs them.
    f.movement().myAudioSource->setLoop(true);
    f.movement().myAudioSource->play();
    f.movement().myAudioSource2->stop(); // the landing
    const float pitch = f.rig.look->rotationY;
    f.movement().Damage(30);
    EXPECT_FALSE(f.movement().myAudioSource2->isPlaying());
    EXPECT_GT(f.rig.look->rotationY, pitch) << "the hit still kicks the view";

    // With the footsteps stopped, only the negative hit points can explain the silence. The damage
    // itself still counts: -5 - 30 = -35.
    f.movement().myAudioSource->stop();
    f.movement().hitpoints = -5;
    f.movement().Damage(30);
    EXPECT_FALSE(f.movement().myAudioSource2->isPlaying());
    EXPECT_FLOAT_EQ(f.movement().hitpoints, -35);
}

TEST(Movement, ALadderVolumeCarriesThePlayerUpAndLetsGoAtTheTop) {
    Field f(1, engine::Vec3{0, 1, 0}); // caught on the ladder in mid-air
    auto& ladderObject = f.world.create("Ladder");
    // The object stays inactive until the collider and the ladder are filled in, so both first
    // become active with their final values.
    ladderObject.setActive(false);
    ladderObject.transform().setPosition(engine::Vec3{0, 0, 0.3f});
    ladderObject.transform().setEulerAngles(engine::Vec3{0, 180, 0}); // its face towards the player, who faces +z
    auto& volume = ladderObject.addComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // With the centre at 3 the volume spans heights 0 to 6, level with the ladder's top. In depth
    // it reaches from -0.45 to 1.05, so the player at z = 0 starts inside it.
    volume.size = engine::Vec3{1.5f, 6, 1.5f};
    volume.center = engine::Vec3{0, 3, 0};
    auto& ladder = ladderObject.addComponent<Ladder>();
    ladder.top = engine::Vec3{0, 6, 0};
    ladderObject.setActive(true);

    f.world.axis("Vertical", 1);
    f.run(0.5f);
    ASSERT_TRUE(f.movement().climbladder);
    EXPECT_TRUE(f.rig.selector->hideweapons);
    // Turned by 180 degrees, the ladder itself faces -z; ladderforward is the opposite, the way
    // the player looks while climbing.
    EXPECT_NEAR(f.movement().ladderforward.z, 1, 1e-4f) << "facing the ladder";
    const float climbed = f.position().y;
    EXPECT_GT(climbed, 1.5f);
    f.run(3);
    EXPECT_FALSE(f.movement().climbladder) << "off the top of the volume";
}
