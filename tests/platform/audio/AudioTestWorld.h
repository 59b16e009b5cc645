#pragma once
// A headless world with the silent audio backend plugged in, so tests can
// see both the engine's playing state and the voices the device was given.

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "tests/support/TestWorld.h"

#include <memory>
#include <string>

namespace testing_support {

// A silent clip of exactly `seconds` (1,000 samples a second).
inline std::shared_ptr<engine::AudioClip> clipOf(float seconds, std::string name = "clip") {
    return std::make_shared<engine::AudioClip>(
        std::move(name), std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.0f), 1000);
}

// The same silent clip made from a recipe: its samples only when asked for.
inline std::shared_ptr<engine::AudioClip> recipeClipOf(float seconds, std::string name = "recipe") {
    const auto count = static_cast<std::size_t>(seconds * 1000);
    return std::make_shared<engine::AudioClip>(std::move(name), count, 1000,
                                               [count] { return std::vector<float>(count, 0.0f); });
}

struct AudioWorld {
    engine::NullAudioBackend device; // outlives the engine, whose teardown stops sources
    TestWorld world;

    explicit AudioWorld(std::uint64_t seed = 1) : world(seed) { world.engine().setAudio(&device); }
};

} // namespace testing_support
