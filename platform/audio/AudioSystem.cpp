#include "platform/audio/AudioSystem.h"

#include "platform/audio/AudioBackend.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"

namespace engine {

void AudioSystem::onLateFrame() {
    if (auto* backend = engine_.audio()) backend->update(engine_.time().unscaledDeltaTime);
}

void AudioSystem::setSoundPlayer(SoundPlayer* player) { soundPlayer_ = Ref<SoundPlayer>(player); }

} // namespace engine
