#pragma once
// A sound held in memory: mono float samples in [-1, 1] at a sample rate.
// Clips are shared (std::shared_ptr) between sources, the resource registry
// and the audio backend, which uploads each one once.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = 44100);

    const std::string& name() const { return name_; }
    const std::vector<float>& samples() const { return samples_; }
    int sampleRate() const { return sampleRate_; }
    std::size_t sampleCount() const { return samples_.size(); }
    // Seconds at pitch 1.
    float length() const { return length_; }

private:
    std::string name_;
    std::vector<float> samples_;
    int sampleRate_;
    float length_;
};

} // namespace engine
