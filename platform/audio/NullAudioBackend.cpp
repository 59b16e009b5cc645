/*
 * Keeps a table of voices and advances their positions by real time and pitch without making
 * sound. Voices leave the table when stopped or when update() finds them at their end, and being
 * in the table is what counts as playing. Setters ignore ids no longer there.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

namespace engine {

VoiceId NullAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    if (!clip) return noVoice;
    ++playCount_;
    // Incremented first, so ids start at 1 and stay clear of noVoice, which is 0.
    const VoiceId id = ++next_;
    voices_[id] = Voice{clip, settings, false};
    return id;
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

void NullAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.volume = volume;
}

void NullAudioBackend::setPitch(VoiceId voice, float pitch) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.pitch = pitch;
}

void NullAudioBackend::setLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.settings.loop = loop;
}

void NullAudioBackend::update(float realDeltaSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.paused) v.position += static_cast<double>(realDeltaSeconds) * std::max(v.settings.pitch, 0.0f);
        // A 0.5 s clip at pitch 2 is dropped after 0.25 s; a looping voice stays and its position
        // keeps growing.
        if (!v.settings.loop && v.position >= v.clip->length()) it = voices_.erase(it);
        else ++it;
    }
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
}

} // namespace engine
