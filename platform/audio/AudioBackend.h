#pragma once
// What the engine asks of a sound device: voices that play a clip with a
// volume, a pitch and a loop flag, and can be stopped, paused and changed
// while they play. The engine keeps the authoritative playing state of its
// sources itself (see AudioSource), so a backend only has to make the sound;
// a voice it cannot provide (no device, all voices busy) is simply silent.
// The backend must outlive the engine: sources stop their voices as the
// engine tears its objects down.

#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace engine {

using VoiceId = std::uint32_t;
inline constexpr VoiceId noVoice = 0;

struct VoiceSettings {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Starts the clip at once; noVoice when it cannot be heard.
    virtual VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setPaused(VoiceId voice, bool paused) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    // Whether the device is still sounding the voice (paused voices count).
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Once per frame, with the real seconds since the last call: reclaims
    // finished voices and clips nobody holds any more.
    virtual void update(float /*realDeltaSeconds*/) {}
    virtual std::string_view name() const = 0;
};

} // namespace engine
