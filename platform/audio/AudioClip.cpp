#include "platform/audio/AudioClip.h"

#include <algorithm>

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(std::max(sampleRate, 1)),
      length_(static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_)) {}

std::vector<std::int16_t> AudioClip::toPcm16() const {
    std::vector<std::int16_t> pcm(samples_.size());
    std::transform(samples_.begin(), samples_.end(), pcm.begin(), [](float v) {
        return static_cast<std::int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
    });
    return pcm;
}

} // namespace engine
