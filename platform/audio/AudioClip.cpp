/*
 * Builds clips either from ready samples or from a recipe that is run on the first call to
 * samples(). Both kinds fix their sample count and length at construction, and samples() pads or
 * cuts the recipe's result to match.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <string>

namespace engine {

namespace {

float secondsOf(std::size_t sampleCount, int sampleRate) {
    return static_cast<float>(sampleCount) / static_cast<float>(sampleRate);
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      made_(true),
      sampleCount_(samples_.size()),
      sampleRate_(std::max(sampleRate, 1)),
      length_(secondsOf(sampleCount_, sampleRate_)) {}

AudioClip::AudioClip(std::string name, std::size_t sampleCount, int sampleRate, Recipe recipe)
    : name_(std::move(name)),
      recipe_(std::move(recipe)),
      made_(false),
      sampleCount_(sampleCount),
      sampleRate_(std::max(sampleRate, 1)),
      length_(secondsOf(sampleCount_, sampleRate_)) {}

const std::vector<float>& AudioClip::samples() const {
    // Skips the once-flag when the samples exist, including clips that never had a recipe.
    if (!hasSamples()) {
        std::call_once(making_, [this] {
            if (recipe_) samples_ = recipe_();
            recipe_ = nullptr;
            // The count was promised up front (backends size their buffers by
            // it and sources time the clip by it): hold to it.
            if (samples_.size() != sampleCount_) {
                Log::error("audio clip '{}' was made with {} samples where {} were promised", name_, samples_.size(),
                           sampleCount_);
                samples_.resize(sampleCount_);
            }
            // Set last, with release order, so a thread that sees true also sees the finished
            // samples.
            made_.store(true, std::memory_order_release);
        });
    }
    return samples_;
}

} // namespace engine
