#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"

#include <algorithm>

namespace engine {

void AudioSystem::onLateFrame() {
    if (auto* backend = engine_.audio()) backend->update(engine_.time().unscaledDeltaTime);
}

void AudioSystem::setSoundPlayer(SoundPlayer* player) { soundPlayer_ = Ref<SoundPlayer>(player); }

void AudioSystem::setEffectsGain(float gain) {
    gain = std::max(gain, 0.0f);
    if (gain == effectsGain_) return;
    effectsGain_ = gain;
    // Only when the player moves the slider, so the walk over every source is rare.
    for (AudioSource* source : engine_.findObjectsOfType<AudioSource>()) source->refreshGain();
}

} // namespace engine
