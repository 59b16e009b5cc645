// Audio sources headless: how long a clip counts as playing, what one-shots,
// pause, pitch, looping and disabling do, and what the device is told.
#include "tests/platform/audio/AudioTestWorld.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace engine;
using testing_support::AudioWorld;
using testing_support::clipOf;
using testing_support::recipeClipOf;

namespace {

struct LengthCase {
    const char* name;
    float clipSeconds;
    float pitch;
    float playsFor; // real seconds
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LengthCase; a failure then shows the case's name instead of its raw bytes.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class SourceLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SourceLength, PlayingEndsAfterClipLengthOverPitch) {
    const auto c = GetParam();
    // A clip made from a recipe plays for as long as one given its samples,
    // without the samples ever being made.
    for (const bool fromRecipe : {false, true}) {
        SCOPED_TRACE(fromRecipe ? "clip from a recipe" : "clip with samples");
        // A fresh world for each pass keeps the first pass's voices out of the second, so the
        // first voice on the device is the one just started.
        AudioWorld w;
        const auto clip = fromRecipe ? recipeClipOf(c.clipSeconds) : clipOf(c.clipSeconds);
        auto& source = w.world.create("s").addComponent<AudioSource>();
        source.setClip(clip);
        source.setPitch(c.pitch);
        source.play();
        // The id is taken while the sound plays, because a voice that has ended is gone from
        // voices(); the id can still be asked about afterwards.
        const VoiceId voice = w.device.voices().begin()->first;

        // The end is bracketed instead of hit exactly: for HalfPitch the checks fall at 0.95 s and
        // 1.05 s, around an end at 1.0 s.
        w.world.advance(c.playsFor - 0.05f);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_TRUE(w.device.isPlaying(voice));
        w.world.advance(0.1f);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_FALSE(w.device.isPlaying(voice)); // the silent device ends its voice at the same moment
        // Playing to the end must leave a recipe clip without samples, which shows that its length
        // came from the sample count alone.
        EXPECT_EQ(clip->hasSamples(), !fromRecipe);
    }
}

INSTANTIATE_TEST_SUITE_P(Pitches, SourceLength,
                         ::testing::Values(LengthCase{"NormalPitch", 0.5f, 1.0f, 0.5f},
                                           LengthCase{"HalfPitch", 0.5f, 0.5f, 1.0f},
                                           LengthCase{"DoublePitch", 1.0f, 2.0f, 0.5f},
                                           LengthCase{"NineTenthsPitch", 0.5f, 0.9f, 0.5556f}),
                         testing_support::CaseName{});

TEST(AudioSource, SoundKeepsRealTimeWhenTheGameIsSlowed) {
    AudioWorld w;
    w.world.time().timeScale = 0.001f; // the pause menu's scale
    auto& source = w.world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(0.5f));
    source.play();
    // If the source ran on scaled time, these 0.45 s would count as 0.00045 s, and the sound would
    // still be playing at the last check.
    w.world.advance(0.45f);
    EXPECT_TRUE(source.isPlaying());
    w.world.advance(0.1f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, PitchChangeMidwayOnlyStretchesWhatIsLeft) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(1.0f));
    source.play();
    w.world.advance(0.5f);
    source.setPitch(0.5f); // 0.5 s of clip left, now lasting 1 s
    // playbackTime() is a position in the clip, not time elapsed. From 0.5 s, the next 0.9 s at
    // half pitch move it to about 0.95 s, still inside the clip; 0.2 s more would carry it to 1.05
    // s, past the end.
    EXPECT_NEAR(source.playbackTime(), 0.5f, 0.02f);
    w.world.advance(0.9f);
    EXPECT_TRUE(source.isPlaying());
    w.world.advance(0.2f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, OneShotsLayerOverTheLoopWithoutStoppingIt) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(0.3f, "loop"));
    source.setLoop(true);
    source.play();
    source.playOneShot(clipOf(0.2f, "shot"), 0.5f);
    source.playOneShot(clipOf(0.4f, "shot2"));
    EXPECT_EQ(source.oneShotCount(), 2u);
    // One voice for the looping clip and one for each one-shot: layering gives every sound its own
    // voice.
    EXPECT_EQ(w.device.voices().size(), 3u);

    w.world.advance(1.0f);
    EXPECT_TRUE(source.isPlaying()); // the loop plays on after both one-shots ended
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_EQ(w.device.voices().size(), 1u);
    // The position wraps at the clip's length: three whole cycles take 0.9 s, which leaves 0.1 s.
    EXPECT_NEAR(source.playbackTime(), 0.1f, 0.03f); // 1.0 s into a 0.3 s loop

    source.playOneShot(clipOf(1.0f, "long"));
    source.stop(); // stops the clip and every one-shot
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotCount(), 0u);
    EXPECT_TRUE(w.device.voices().empty());
}

TEST(AudioSource, OneShotAloneCountsAsPlaying) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    // No clip is set on the source, so isPlaying() can only be answering for the one-shot.
    source.playOneShot(clipOf(0.2f));
    EXPECT_TRUE(source.isPlaying());
    w.world.advance(0.25f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, PauseHoldsThePositionUntilUnpaused) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(0.5f));
    source.play();
    w.world.advance(0.2f);
    source.pause();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(source.isPaused());
    // A paused voice stays on the device and is only marked as paused, so unPause() can carry on
    // with the same voice.
    EXPECT_TRUE(w.device.voices().begin()->second.paused);

    // Four times the clip's length passes here, so a pause that let time run on would have lost
    // the position.
    w.world.advance(2.0f);
    EXPECT_NEAR(source.playbackTime(), 0.2f, 0.02f);
    source.unPause();
    EXPECT_FALSE(w.device.voices().begin()->second.paused);
    // Playing resumes at 0.2 s: this step brings it to 0.45 s, short of the 0.5 s end, and the
    // next one to 0.55 s, past it.
    w.world.advance(0.25f);
    EXPECT_TRUE(source.isPlaying());
    w.world.advance(0.1f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, TurningLoopOffPlaysOutTheCurrentCycle) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(0.4f));
    source.setLoop(true);
    source.play();
    w.world.advance(1.0f); // 0.2 s into the third cycle
    source.setLoop(false);
    EXPECT_FALSE(w.device.voices().begin()->second.settings.loop);
    // With 0.2 s of the cycle left, the sound is still there after 0.15 s and gone after 0.25 s.
    // Ending at once, or running another whole 0.4 s cycle, would fail one of the two checks.
    w.world.advance(0.15f);
    EXPECT_TRUE(source.isPlaying());
    w.world.advance(0.1f);
    EXPECT_FALSE(source.isPlaying());
}

TEST(AudioSource, PlayRestartsAndANewClipStopsTheOldOne) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    auto clip = clipOf(0.5f);
    source.setClip(clip);
    source.play();
    w.world.advance(0.3f);
    source.play();
    EXPECT_EQ(w.device.voices().size(), 1u); // the first voice was cut
    // By now 0.6 s have passed since the first play(), more than the clip lasts. The source still
    // plays only because the second play() began again from zero.
    w.world.advance(0.3f);
    EXPECT_TRUE(source.isPlaying());

    source.setClip(clip); // the same clip changes nothing
    EXPECT_TRUE(source.isPlaying());
    // This clip has the same name, length and samples as the old one but is another object, so it
    // is the object that decides whether the source stops.
    source.setClip(clipOf(0.5f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(w.device.voices().empty());
}

TEST(AudioSource, DeviceGetsVolumePitchAndLoopAndTheirChanges) {
    AudioWorld w;
    auto& source = w.world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(1.0f));
    source.setVolume(0.5f);
    source.setPitch(1.2f);
    source.setLoop(true);
    source.play();
    source.playOneShot(clipOf(1.0f), 0.4f);
    ASSERT_EQ(w.device.voices().size(), 2u);
    // Relies on voices() listing the clip's voice before the later one-shot's. Both references are
    // read again after the setters below, so the changes have to reach these same entries.
    const auto& main = w.device.voices().begin()->second;
    const auto& shot = std::next(w.device.voices().begin())->second;
    EXPECT_FLOAT_EQ(main.settings.volume, 0.5f);
    EXPECT_FLOAT_EQ(main.settings.pitch, 1.2f);
    EXPECT_TRUE(main.settings.loop);
    EXPECT_FLOAT_EQ(shot.settings.volume, 0.2f); // source volume x one-shot scale
    EXPECT_FALSE(shot.settings.loop);

    source.setVolume(1.0f);
    source.setPitch(0.8f);
    EXPECT_FLOAT_EQ(main.settings.volume, 1.0f);
    // The one-shot keeps its own 0.4 scale and is worked out afresh from the new source volume:
    // 1.0 x 0.4. Pitch has no such scale, so the one-shot simply takes the source's 0.8.
    EXPECT_FLOAT_EQ(shot.settings.volume, 0.4f);
    EXPECT_FLOAT_EQ(shot.settings.pitch, 0.8f);
}

TEST(AudioSource, DisablingStopsAndPlayOnAwakePlaysOnEachEnable) {
    AudioWorld w;
    auto& object = w.world.create("s");
    // The object is inactive before the component is added, so the clip and playOnAwake are in
    // place by the time it is first enabled.
    object.setActive(false);
    auto& source = object.addComponent<AudioSource>();
    source.setClip(clipOf(1.0f));
    source.playOnAwake = true;
    source.play(); // an inactive source does not play
    EXPECT_FALSE(source.isPlaying());

    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
    // Half a second in, so that resuming after the second enable would show a position near 0.5 s
    // instead of 0.
    w.world.advance(0.5f);
    object.setActive(false);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(w.device.voices().empty());
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying()) << "played again on the second enable";
    EXPECT_EQ(w.device.voices().size(), 1u);
    EXPECT_NEAR(source.playbackTime(), 0.0f, 0.02f); // from the start again
    w.world.advance(0.5f);
    EXPECT_NEAR(source.playbackTime(), 0.5f, 0.02f) << "and runs on from there";
}

TEST(AudioSource, DestroyedSourceSilencesItsVoices) {
    AudioWorld w;
    auto& object = w.world.create("s");
    auto& source = object.addComponent<AudioSource>();
    // The clip loops and the one-shot lasts 5 s, so neither can end by itself within one step;
    // only the destroy can empty the device.
    source.setClip(clipOf(5.0f));
    source.setLoop(true);
    source.play();
    source.playOneShot(clipOf(5.0f));
    w.world.engine().destroy(object);
    w.world.step();
    EXPECT_TRUE(w.device.voices().empty());
}

TEST(AudioSource, WorksWithoutAnyDevice) {
    // Unlike AudioWorld, nothing here calls setAudio(), so the source has to keep time by itself.
    // At 0.3 s the 0.2 s one-shot is over and the 0.5 s clip still counts as playing; at 0.6 s
    // both are done.
    testing_support::TestWorld world;
    auto& source = world.create("s").addComponent<AudioSource>();
    source.setClip(clipOf(0.5f));
    source.play();
    source.playOneShot(clipOf(0.2f));
    world.advance(0.3f);
    EXPECT_TRUE(source.isPlaying());
    world.advance(0.3f);
    EXPECT_FALSE(source.isPlaying());
}

} // namespace
