// Animator parameters: values by name, triggers, the damped float setter,
// and the rules by which parameters choose clips.
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/ComponentCall.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using testing_support::TestWorld;

namespace {

// Exercises an Animator first on its own, then wired to a ClipPlayer. The early tests store
// parameters and read them back, with a parameterized suite for the damped float. The rule tests
// use a rig: a parameter is set, a world step lets the animator turn it into a clip on the player
// beside it, and the test asks the player what is playing. A change therefore needs a step before
// the clip is checked.
TEST(Animator, KeepsEachKindOfParameterByName) {
    TestWorld world;
    auto& a = world.create("head").addComponent<Animator>();
    EXPECT_FALSE(a.GetBool("jump")); // unknown names read as zero
    EXPECT_EQ(a.GetFloat("speed"), 0.0f);
    // The reads above must not create the parameter, or a mistyped name would start to exist once
    // asked for.
    EXPECT_FALSE(a.hasParameter("jump"));

    a.SetBool("jump", true);
    a.SetBool("grounded", false);
    a.SetFloat("speed", 2.5f);
    a.SetInteger("weapon", 3);
    EXPECT_TRUE(a.GetBool("jump"));
    EXPECT_FALSE(a.GetBool("grounded"));
    // A stored false reads the same as an unknown name, so hasParameter is what tells the two
    // apart.
    EXPECT_TRUE(a.hasParameter("grounded"));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 2.5f);
    EXPECT_EQ(a.GetInteger("weapon"), 3);
}

TEST(Animator, TriggerHoldsUntilConsumedOrReset) {
    TestWorld world;
    auto& a = world.create("enemy").addComponent<Animator>();
    a.SetTrigger("attack");
    world.step();
    EXPECT_TRUE(a.GetTrigger("attack"));
    EXPECT_TRUE(a.consumeTrigger("attack"));
    EXPECT_FALSE(a.consumeTrigger("attack"));
    a.SetTrigger("attack");
    a.ResetTrigger("attack");
    EXPECT_FALSE(a.GetTrigger("attack"));
    // Two sets, one consume and one reset come to 2, not 4: unlike the bool in the next test, a
    // trigger does not count both its rise and its fall.
    EXPECT_EQ(a.changeCount("attack"), 2);
}

TEST(Animator, PulseWithinOneFrameIsStillCounted) {
    TestWorld world;
    auto& a = world.create("enemy").addComponent<Animator>();
    a.SetBool("attack", true);
    a.SetBool("attack", false);
    EXPECT_FALSE(a.GetBool("attack"));
    // The bool is back at false, so a reader comparing values once a frame would see nothing; the
    // count of 2, one for each flip, still shows the pulse.
    EXPECT_EQ(a.changeCount("attack"), 2);
}

struct DampCase {
    const char* name;
    float from, to, dampTime, step;
};

void PrintTo(const DampCase& c, std::ostream* out) { *out << c.name; }

class DampedFloat : public ::testing::TestWithParam<DampCase> {};

TEST_P(DampedFloat, ConvergesWithoutOvershoot) {
    const auto c = GetParam();
    TestWorld world;
    auto& a = world.create("weapons").addComponent<Animator>();
    a.SetFloat("speed", c.from);
    float previous = c.from;
    // Runs for eight damping times, plus one call because the cast drops any fraction. With
    // dampTime 2 and step 0.1 that is 161 calls; with 0.1 and 0.5 the quotient 1.6 becomes 1, so
    // just 2 calls have to close the gap to about 1%.
    const int calls = static_cast<int>(8 * c.dampTime / c.step) + 1;
    for (int i = 0; i < calls; ++i) {
        a.SetFloat("speed", c.to, c.dampTime, c.step);
        const float now = a.GetFloat("speed");
        // Always moving towards the target, never past it.
        if (c.to > c.from) {
            EXPECT_GE(now, previous);
            EXPECT_LE(now, c.to);
        } else {
            EXPECT_LE(now, previous);
            EXPECT_GE(now, c.to);
        }
        if (i == 0) {
            EXPECT_NE(now, c.to) << "a damped set must not jump to the target";
        }
        previous = now;
    }
    EXPECT_NEAR(a.GetFloat("speed"), c.to, 0.01f * std::abs(c.to - c.from) + 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, DampedFloat,
                         ::testing::Values(DampCase{"SpeedingUp", 0, 6, 2, 0.1f}, // the player's "speed" settings
                                           DampCase{"SlowingDown", 6, 0, 2, 0.1f},
                                           DampCase{"StepsLongerThanTheDamping", 0, 1, 0.1f, 0.5f},
                                           DampCase{"ThroughZero", -3, 3, 0.3f, 1 / 60.0f}),
                         testing_support::CaseName{});

TEST(Animator, DampedSetWithNoDampingOrNoTime) {
    TestWorld world;
    auto& a = world.create("x").addComponent<Animator>();
    a.SetFloat("speed", 4, 0, 0.1f); // no damping: set at once
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 4);
    a.SetFloat("speed", 0, 2, 0); // no time passed: unchanged
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 4);
}

} // namespace

namespace {

std::shared_ptr<engine::AnimationClip> clipOf(std::string name, float length, engine::WrapMode wrap) {
    auto c = std::make_shared<engine::AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->wrapMode = wrap;
    return c;
}

struct Enemy : Component {
    int attacks = 0;
    void OnAttack() { ++attacks; }
};

// An enemy model: idle and run loops, an attack played to its end on each
// one-frame "attack" pulse, with a hit event half-way through.
struct EnemyRig {
    // Members are initialized in declaration order and the later initializers use the earlier
    // members, so the world has to come first and the object before its components.
    TestWorld world;
    GameObject& object = world.create("enemy");
    Enemy& enemy = object.addComponent<Enemy>();
    ClipPlayer& clips = object.addComponent<ClipPlayer>();
    Animator& animator = object.addComponent<Animator>();

    EnemyRig() {
        clips.playAutomatically = false;
        clips.addClip(clipOf("idle", 1.0f, WrapMode::Loop));
        clips.addClip(clipOf("run", 0.5f, WrapMode::Loop));
        clips.addClip(clipOf("attack", 0.6f, WrapMode::Once));
        clips.addEvent("attack", 0.3f, callOn(enemy, &Enemy::OnAttack));
        // Each rule gives a parameter, a clip, and whether a pulse plays the clip to its end. When
        // no rule applies, the idle clip plays.
        animator.clipRules = {{"attack", "attack", true}, {"run", "run", false}};
        animator.idleClip = "idle";
    }
};

TEST(AnimatorClipRules, ParametersChooseTheClip) {
    EnemyRig rig;
    rig.world.step();
    EXPECT_TRUE(rig.clips.IsPlaying("idle"));
    rig.animator.SetBool("run", true);
    rig.world.step();
    EXPECT_TRUE(rig.clips.IsPlaying("run"));
    rig.world.advance(1.2f); // a looping run carries on
    EXPECT_TRUE(rig.clips.IsPlaying("run"));
    rig.animator.SetBool("run", false);
    rig.world.step();
    EXPECT_TRUE(rig.clips.IsPlaying("idle"));
}

TEST(AnimatorClipRules, OneFramePulsePlaysTheWholeAttackOnce) {
    EnemyRig rig;
    rig.animator.SetBool("run", true);
    rig.world.step();
    rig.animator.SetBool("attack", true);
    rig.world.step();
    rig.animator.SetBool("attack", false); // the pulse lasts one frame
    EXPECT_TRUE(rig.clips.IsPlaying("attack"));
    rig.world.advance(0.4f);
    EXPECT_TRUE(rig.clips.IsPlaying("attack")); // not cut short by "run"
    EXPECT_EQ(rig.enemy.attacks, 1);
    // About 0.8 s in all, past the clip's 0.6 s; "run" was never cleared, so its loop comes back.
    rig.world.advance(0.4f);
    EXPECT_TRUE(rig.clips.IsPlaying("run"));
    EXPECT_EQ(rig.enemy.attacks, 1);

    rig.animator.SetTrigger("attack"); // a trigger works as a pulse too, and is consumed
    rig.world.step();
    EXPECT_TRUE(rig.clips.IsPlaying("attack"));
    EXPECT_FALSE(rig.animator.GetTrigger("attack"));
}

TEST(AnimatorClipRules, EventOfADestroyedComponentDoesNothing) {
    EnemyRig rig;
    rig.world.engine().destroy(rig.enemy);
    rig.world.step();
    rig.animator.SetBool("attack", true);
    rig.world.step();
    ASSERT_TRUE(rig.clips.IsPlaying("attack")) << "the clip that carries the hit event plays";
    rig.world.advance(0.4f); // past the hit event at 0.3 s, which fires into nothing, harmlessly
    EXPECT_TRUE(rig.clips.IsPlaying("attack")) << "the clip plays on";
    // "attack" is still true here, yet the 0.6 s clip is not started again once it is over: a
    // one-shot rule does not repeat on a held value.
    rig.world.advance(0.6f);
    EXPECT_FALSE(rig.clips.IsPlaying("attack"));
}

TEST(AnimatorClipRules, MissingClipIsSkippedQuietly) {
    EnemyRig rig;
    rig.animator.clipRules.push_back({"fly", "fly", false});
    // The rule matches but the player has no such clip, so idle keeps playing. ClipPlayer::Play
    // logs a missing name, so the silence checked below shows that the rules do not cause that
    // message.
    rig.animator.SetBool("fly", true);
    rig.world.advance(0.5f);
    EXPECT_TRUE(rig.clips.IsPlaying("idle"));
    EXPECT_FALSE(rig.world.log().contains("no clip named"));
}

} // namespace
