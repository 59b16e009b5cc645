#pragma once
// A sound held in memory: mono float samples in [-1, 1] at a sample rate.
// Clips are shared (std::shared_ptr) between sources, the resource registry
// and the audio backend, which uploads each one once.
//
// A clip may be made from a recipe instead of samples: its length is known
// at once from the sample count, and the samples are made the first time
// something asks for them (a backend uploading the clip). Playing state and
// the silent backend need only the length, so a headless run never pays for
// the sound. The made samples are kept for the clip's life.

#include <atomic>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    using Recipe = std::function<std::vector<float>()>;

    AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);
    // `recipe` must make exactly `sampleCount` samples; it runs at most once,
    // on whichever thread first needs the samples.
    AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Recipe recipe);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const;
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return sampleCount_; }
    // Seconds at pitch 1.
    float length() const { return length_; }
    // Whether the samples exist yet (always for a clip given its samples).
    bool hasSamples() const { return made_.load(std::memory_order_acquire); }

private:
    std::string name_;
    mutable std::vector<float> samples_;
    mutable Recipe recipe_;
    mutable std::once_flag making_;
    mutable std::atomic<bool> made_;
    std::size_t sampleCount_;
    int sampleRate_;
    float length_;
};

} // namespace engine
