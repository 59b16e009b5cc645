#pragma once
// Plays one of its clips, picked at random, on the object's audio source at
// random intervals of game time between randomTime.x and randomTime.y seconds.
// The first sound comes after the first wait.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
} // namespace engine

class RandomSound : public engine::Component {
public:
    engine::Vec2 randomTime{0, 0};
    std::vector<std::shared_ptr<engine::AudioClip>> randomClips;

    void onStart() override;

private:
    engine::Routine PlayForever();

    engine::Ref<engine::AudioSource> audioSource; // on this object, but it can be removed on its own
};
