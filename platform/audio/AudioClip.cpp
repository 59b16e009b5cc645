#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(sampleRate, 1)),
      length_(static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_)) {}

} // namespace engine
