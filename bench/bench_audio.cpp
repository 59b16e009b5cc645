// Headless cost of audio: a frame with 500 playing sources (looping clips
// with one-shots coming and going on top), the playing-state queries game
// code makes every frame, and the named sound player's play.
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace engine;

namespace {

constexpr float frame = 1.0f / 60;

struct PlayingScene {
    // Declared before the engine, which is given its address: members are destroyed in reverse
    // order, so the device outlives it.
    NullAudioBackend device;
    Engine engine;
    std::vector<AudioSource*> sources;

    explicit PlayingScene(int count) {
        engine.setAudio(&device);
        const auto loops = std::vector{synth::engineLoop(), synth::servoLoop()};
        for (int i = 0; i < count; ++i) {
            auto& source = engine.createObject("source").addComponent<AudioSource>();
            source.setClip(loops[static_cast<std::size_t>(i) % loops.size()]);
            source.setLoop(true);
            // Pitches climb by 0.001 a source, from 0.8 to 1.299 for 500, so no two sources share
            // one.
            source.setPitch(0.8f + 0.001f * static_cast<float>(i));
            source.play();
            sources.push_back(&source);
        }
        // One frame runs here so that the first frame after setup stays out of the timings.
        engine.frame(frame);
    }
};

void FrameWithPlayingSources(benchmark::State& state) {
    PlayingScene scene(static_cast<int>(state.range(0)));
    const auto shot = synth::shot();
    // Carries on from frame to frame: with 500 sources the first frame fires on 0 to 49, the next
    // on 50 to 99, and after ten frames it wraps to 0.
    std::size_t next = 0;
    for (auto _ : state) {
        // A tenth of the sources fire a one-shot each frame, as a fire fight would.
        for (std::size_t k = 0; k < scene.sources.size() / 10; ++k)
            scene.sources[next++ % scene.sources.size()]->playOneShot(shot, 0.8f);
        scene.engine.frame(frame);
    }
    state.counters["voices"] = static_cast<double>(scene.device.voices().size());
    // The inverted rate is time divided by sources times iterations: a 40 microsecond frame over
    // 500 sources shows as 80 ns.
    state.counters["ns_per_source"] =
        benchmark::Counter(static_cast<double>(scene.sources.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithPlayingSources)->Arg(500)->Unit(benchmark::kMicrosecond);

void PlayingStateQueries(benchmark::State& state) {
    PlayingScene scene(500);
    // The one-shots start once and no frame runs in the timed loop, so only the queries are
    // measured.
    for (auto* source : scene.sources) source->playOneShot(synth::explosion(), 1);
    for (auto _ : state) {
        int playing = 0;
        for (auto* source : scene.sources) playing += source->isPlaying() ? 1 : 0;
        benchmark::DoNotOptimize(playing);
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(PlayingStateQueries);

void SoundPlayerPlay(benchmark::State& state) {
    NullAudioBackend device;
    Engine engine;
    engine.setAudio(&device);
    auto& object = engine.createObject("SoundManager");
    // Kept inactive until the sound list is filled, so activation finds it complete.
    object.setActive(false);
    auto& player = object.addComponent<SoundPlayer>();
    player.sounds = {SoundEntry{"music", {synth::musicLoop()}, 0.6f}, SoundEntry{"ButtonSound", {synth::click()}, 1},
                     SoundEntry{"Kick", {synth::punch(0), synth::punch(1), synth::punch(2)}, 1}};
    object.setActive(true);
    engine.frame(frame);
    long plays = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(player.play("Kick"));
        // Every fourth play also runs a frame inside the timing, so the time per play includes a
        // quarter of a frame.
        if (++plays % 4 == 0) engine.frame(frame); // a few sounds a frame, as in a busy level
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(SoundPlayerPlay);

} // namespace

BENCHMARK_MAIN();
