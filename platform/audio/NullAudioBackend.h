#pragma once
// The silent backend of headless runs and of machines with no sound device.
// It keeps the voices it was given, so tests can see what would be heard.

#include "platform/audio/AudioBackend.h"

#include <map>

namespace engine {

class NullAudioBackend : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool paused = false;
        double position = 0; // clip seconds played
    };

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isPlaying(VoiceId voice) const override { return voices_.count(voice) != 0; }
    // Plays the voices on in silence: a voice that is not looping ends after
    // its clip's length divided by its pitch.
    void update(float realDeltaSeconds) override;
    std::string_view name() const override { return "null"; }

    const std::map<VoiceId, Voice>& voices() const { return voices_; }
    const Voice* voice(VoiceId id) const;
    long playCount() const { return playCount_; }

private:
    std::map<VoiceId, Voice> voices_;
    VoiceId next_ = 0;
    long playCount_ = 0;
};

} // namespace engine
