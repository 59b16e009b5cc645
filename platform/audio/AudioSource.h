#pragma once
// A sound emitter on a scene object: one clip played with play/pause/stop,
// plus any number of one-shots layered on top of it (a one-shot never stops
// or replaces the clip).
//
// Sound plays in real time: a slowed or paused game (the time scale) does not
// stretch it; only the pitch does, as on a tape (a clip of 0.5 s at pitch 0.5
// plays for 1 s). The playing state is worked out by the engine from the clip
// lengths, the pitch and the real clock, so headless runs and tests see the
// same state as a run with a sound card; the backend only makes the sound.
//
// Disabling the source (or its object) stops it; `playOnAwake` plays the clip
// each time it is enabled.

#include "platform/audio/AudioBackend.h"
#include "platform/core/Component.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    bool playOnAwake = false;
    // Scaled by the player's effects volume (the audio system's effects gain).
    // The sound player's own sources apply their volumes themselves.
    bool followsEffectsVolume = true;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the one playing; setting the same clip changes nothing.
    void setClip(std::shared_ptr<AudioClip> clip);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);

    // Plays the clip from its start (restarting it if it plays already).
    void play();
    void pause();
    void unPause();
    // Stops the clip and every one-shot.
    void stop();
    // Plays `clip` once at volume x volumeScale, alongside whatever plays already.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);

    // True while the clip or a one-shot is sounding and not paused.
    bool isPlaying() const;
    bool isPaused() const;
    // Seconds into the clip (within the current loop for a looping clip).
    float playbackTime() const;
    std::size_t oneShotCount() const;

    void onCreate() override;
    // Sends the current gain of every playback to the device again.
    void refreshGain();
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Playback {
        std::shared_ptr<AudioClip> clip;
        double position = 0; // clip seconds played at `since`
        double since = 0;    // real time at which `position` was measured
        float volumeScale = 1;
        bool loop = false;
        bool paused = false;
        VoiceId voice = noVoice;
    };

    double now() const;
    double positionOf(const Playback& p) const;
    bool finished(const Playback& p) const;
    float gainOf(const Playback& p) const;
    void settle(Playback& p); // moves `since` to now, keeping the position
    void begin(Playback& p);
    void end(Playback& p);
    void pruneOneShots();
    template <class F>
    void forEachPlayback(F f);
    AudioBackend* backend() const;

    std::shared_ptr<AudioClip> clip_;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool hasMain_ = false;
    Playback main_;
    std::vector<Playback> oneShots_;
};

} // namespace engine
