/*
 * Runs one endless coroutine, begun in onStart, that waits a random time, plays a clip and waits
 * again.
 */
#include "game/enemies/RandomSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

void RandomSound::onStart() {
    audioSource = gameObject().getComponent<engine::AudioSource>();
    startRoutine(PlayForever());
}

engine::Routine RandomSound::PlayForever() {
    for (;;) {
        co_await engine::WaitSeconds{engine().random().range(randomTime.x, randomTime.y)};
        if (audioSource && !randomClips.empty()) {
            // The integer range leaves out its upper end, so three clips give 0, 1 or 2.
            const int pick = engine().random().range(0, static_cast<int>(randomClips.size()));
            audioSource->playOneShot(randomClips[static_cast<std::size_t>(pick)]);
        }
    }
}
