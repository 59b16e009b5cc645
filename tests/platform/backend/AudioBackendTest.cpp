// The OpenAL backend opens a device (the sound card, or OpenAL's null output
// on machines without one) and plays the game's synthesised clips: a voice
// sounds, then ends after its clip; loops, pauses and stops hold; buffers of
// dropped clips are released; an AudioSource in the engine drives it; a clip
// still to be synthesised is made off the calling thread.
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/backend/sdl/OpenAlAudioBackend.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

using namespace engine;

namespace {

// Lets the device play on (in real time) until `done` or a generous limit.
template <class F>
bool playUntil(OpenAlAudioBackend& audio, F done, float maxSeconds = 10) {
    // The steady clock is not moved by changes to the system time, so the limit holds.
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count() < maxSeconds) {
        // Each round reports the same 10 ms that the sleep below takes, and done() is asked only
        // after the update, so it sees the backend's latest state.
        audio.update(0.01f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// GoogleTest builds a new fixture for each test, so each one opens its own backend and starts with
// no voices or buffers. A fatal failure in SetUp() keeps the test body from running without a
// device.
struct OpenAl : testing::Test {
    std::unique_ptr<OpenAlAudioBackend> audio = OpenAlAudioBackend::open();
    void SetUp() override {
        ASSERT_NE(audio->device(), OpenAlAudioBackend::Device::None)
            << "neither the sound card nor the null output opened";
    }
};

TEST_F(OpenAl, ClipPlaysThenFinishesAtEachPitch) {
    const std::shared_ptr<const AudioClip> clip = synth::shot();
    for (float pitch : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(pitch);
        // The settings are volume, pitch and loop, in that order.
        const VoiceId voice = audio->play(clip, {1, pitch, false});
        ASSERT_NE(voice, noVoice);
        // Asked before any update(), so a voice has to count as playing from the moment play()
        // returns.
        EXPECT_TRUE(audio->isPlaying(voice)) << "a clip of " << clip->length() << " s ended at once";
        EXPECT_TRUE(playUntil(*audio, [&] { return !audio->isPlaying(voice); }));
        EXPECT_EQ(audio->voiceCount(), 0u) << "a finished voice is given back";
    }
}

TEST_F(OpenAl, LoopsPausesAndStopsHold) {
    const auto clip = synth::click();
    const VoiceId loop = audio->play(clip, {0.5f, 1, true});
    const VoiceId paused = audio->play(clip, {1, 1, false});
    const VoiceId frozen = audio->play(clip, {1, 0, false}); // pitch 0 holds the sound where it is
    audio->setPaused(paused, true);
    // Well past the clip's length, the loop, the paused and the frozen voices still sound.
    const float past = clip->length() * 3;
    // The device plays in real time, so the test really has to wait; the update is then told of
    // the same span.
    std::this_thread::sleep_for(std::chrono::duration<float>(past));
    audio->update(past);
    for (VoiceId v : {loop, paused, frozen}) EXPECT_TRUE(audio->isPlaying(v)) << v;

    audio->setPaused(paused, false);
    audio->setPitch(frozen, 1);
    // The paused and frozen voices had not finished, so once released both must run to their end
    // while the loop carries on.
    EXPECT_TRUE(playUntil(*audio, [&] { return !audio->isPlaying(paused) && !audio->isPlaying(frozen); }));
    EXPECT_TRUE(audio->isPlaying(loop));

    audio->setLoop(loop, false);
    EXPECT_TRUE(playUntil(*audio, [&] { return !audio->isPlaying(loop); })) << "a loop turned off ends";

    // A looping voice cannot end by itself, so its disappearance is due to stop(), which must work
    // without an update() in between.
    const VoiceId stopped = audio->play(clip, {1, 1, true});
    audio->stop(stopped);
    EXPECT_FALSE(audio->isPlaying(stopped));
    EXPECT_EQ(audio->voiceCount(), 0u);
    // Unknown voices are ignored.
    audio->stop(stopped);
    // No voice was given this id, so the call has to pass without effect.
    audio->setVolume(12345, 1);
    EXPECT_FALSE(audio->isPlaying(noVoice));
}

TEST_F(OpenAl, BuffersOfDroppedClipsAreReleased) {
    // The clip is made here because the synthesised ones are shared and kept, and so would never
    // be dropped. 2205 samples at 22050 a second last 0.1 s.
    auto clip = std::make_shared<AudioClip>("beep", std::vector<float>(2205, 0.25f), 22050);
    const VoiceId voice = audio->play(clip, {1, 1, false});
    EXPECT_EQ(audio->bufferCount(), 1u);
    audio->play(clip, {1, 1, false});
    EXPECT_EQ(audio->bufferCount(), 1u) << "one buffer per clip";
    // This was the test's only reference, so from here the clip lives on only through the
    // backend's playing voices.
    clip.reset();
    audio->update(0);
    EXPECT_EQ(audio->bufferCount(), 1u) << "a playing voice keeps its clip";
    EXPECT_TRUE(playUntil(*audio, [&] { return audio->voiceCount() == 0; }));
    // One more update gives the backend a chance to release the buffer after the last voice has
    // gone.
    audio->update(0);
    EXPECT_EQ(audio->bufferCount(), 0u);
    EXPECT_FALSE(audio->isPlaying(voice));

    // A null clip and a clip without samples are both refused with noVoice.
    EXPECT_EQ(audio->play(nullptr, {}), noVoice);
    EXPECT_EQ(audio->play(std::make_shared<AudioClip>("silence", std::vector<float>{}), {}), noVoice);
}

// A recipe that waits for the test's word (or gives up after a while), so the
// test knows the samples cannot be there yet.
struct HeldRecipe {
    std::promise<void> go;
    // Must be declared after go, since members are initialised in order and this one is made from
    // it.
    std::shared_future<void> goSignal = go.get_future().share();
    std::promise<std::thread::id> ranOn;

    std::shared_ptr<AudioClip> clip(float seconds) {
        const auto count = static_cast<std::size_t>(seconds * 22050);
        // The recipe holds a pointer to this object, so the HeldRecipe must still exist when it
        // runs. It can run only once, because setting ranOn a second time would throw.
        return std::make_shared<AudioClip>("held", count, 22050, [this, count] {
            ranOn.set_value(std::this_thread::get_id());
            // The limit keeps a play() that makes the samples itself from hanging the test: it
            // would return after 2 s, and the caller's check for less than 1 s would then fail.
            goSignal.wait_for(std::chrono::seconds(2));
            return std::vector<float>(count, 0.1f);
        });
    }
};

TEST_F(OpenAl, ClipStillToBeMadeIsMadeOffTheCallingThreadWhileItsVoicePlaysOn) {
    HeldRecipe recipe;
    const auto clip = recipe.clip(0.5f);
    const auto asked = std::chrono::steady_clock::now();
    // The voice loops so that it cannot reach its end while the samples are held back.
    const VoiceId voice = audio->play(clip, {1, 1, true});
    ASSERT_NE(voice, noVoice);
    EXPECT_FALSE(clip->hasSamples()) << "play() waited for the samples";
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1)) << "play() waited for the samples";
    EXPECT_TRUE(audio->isPlaying(voice)) << "a voice waiting for its samples counts as playing";
    audio->update(0.01f);
    EXPECT_TRUE(audio->isPlaying(voice));

    recipe.go.set_value();
    auto ran = recipe.ranOn.get_future();
    // Waiting with a limit before get() turns a recipe that never ran into a failure instead of an
    // endless wait.
    ASSERT_EQ(ran.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(ran.get(), std::this_thread::get_id());
    // Two stages have to be seen: the clip has its samples, and the backend has then put them in a
    // buffer.
    EXPECT_TRUE(playUntil(*audio, [&] { return clip->hasSamples() && audio->bufferCount() == 1; }))
        << "the made samples reach the device";
    EXPECT_TRUE(audio->isPlaying(voice)) << "a loop goes on once its samples are there";
    audio->stop(voice);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(OpenAl, SoundThatEndedWhileItsSamplesWereMadeIsNotStartedLate) {
    HeldRecipe recipe;
    const auto clip = recipe.clip(0.1f);
    const VoiceId voice = audio->play(clip, {1, 1, false});
    // The recipe is still held at this point, as 0.3 s is well within its 2 s limit. The voice's
    // 0.1 s are counted from play(), not from when the samples arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // past the clip's end
    recipe.go.set_value();
    EXPECT_TRUE(playUntil(*audio, [&] { return clip->hasSamples(); }));
    // This update comes with the samples ready, which is when a late start would show.
    audio->update(0.01f);
    EXPECT_FALSE(audio->isPlaying(voice));
    EXPECT_EQ(audio->voiceCount(), 0u);
}

TEST_F(OpenAl, AllVoicesBusyMeansSilenceNotFailure) {
    const auto clip = synth::musicLoop();
    std::vector<VoiceId> voices;
    // Looping voices never free themselves, so every one stays taken until it is stopped; the low
    // volume keeps them quiet together.
    for (int i = 0; i < OpenAlAudioBackend::maxVoices; ++i) voices.push_back(audio->play(clip, {0.01f, 1, true}));
    EXPECT_EQ(std::count(voices.begin(), voices.end(), noVoice), 0);
    EXPECT_EQ(audio->play(clip, {}), noVoice);
    audio->stop(voices.front());
    EXPECT_NE(audio->play(clip, {}), noVoice) << "a stopped voice is free again";
}

TEST_F(OpenAl, AudioSourceInTheEnginePlaysOnTheDevice) {
    // The engine is local to the test and so is destroyed before the fixture's backend, which has
    // to outlive it.
    Engine engine;
    engine.setAudio(audio.get());
    GameObject& o = engine.createObject("Speaker");
    AudioSource& source = o.addComponent<AudioSource>();
    source.setClip(synth::shot());
    source.play();
    engine.frame(1.0f / 60);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(audio->voiceCount(), 1u);
    source.stop();
    engine.frame(1.0f / 60);
    EXPECT_EQ(audio->voiceCount(), 0u);
}

} // namespace
