#pragma once
// Sound through OpenAL: each voice is an OpenAL source playing the clip's
// buffer (uploaded once per clip, released when nobody holds the clip).
// A synthesised clip not made yet is made on a worker thread; its voice
// counts as playing meanwhile and starts, once the samples are there, at the
// point it would have reached, so a long clip never holds up a frame.
//
// Opening tries the sound card first. OpenAL fixes its driver list at its
// first call, so the sound card is tried in a short-lived child process; when
// there is none, OpenAL is told to use its null output (which plays voices
// on in silence, in real time). When even that fails the backend stays
// silent: every play gives noVoice and the game carries on.

#include "platform/audio/AudioBackend.h"
#include "platform/audio/ClipMaker.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenAlAudioBackend : public AudioBackend {
public:
    enum class Device { SoundCard, NullOutput, None };
    static constexpr int maxVoices = 64;

    // Never null: see above for what it falls back to.
    static std::unique_ptr<OpenAlAudioBackend> open();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void stop(VoiceId voice) override;
    void setPaused(VoiceId voice, bool paused) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isPlaying(VoiceId voice) const override;
    void update(float realDeltaSeconds) override;
    std::string_view name() const override;

    Device device() const { return device_; }
    const std::string& deviceName() const { return deviceName_; }
    std::size_t voiceCount() const { return voices_.size(); }
    std::size_t bufferCount() const { return buffers_.size(); }

    struct Handles;

private:
    OpenAlAudioBackend();
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool paused = false; // by the caller
        bool frozen = false; // by a pitch of zero or less
        // While the clip's samples are being made: when it was asked to play,
        // and for how long it has been held (paused or frozen) since.
        bool waiting = false;
        std::chrono::steady_clock::time_point askedAt, heldSince;
        std::chrono::steady_clock::duration held{};
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> owner;
        unsigned name = 0;
    };
    unsigned bufferFor(const std::shared_ptr<const AudioClip>& clip);
    void release(std::map<VoiceId, Voice>::iterator it);
    void applyPause(Voice& v);
    // Starts a waiting voice whose samples are there; false when its sound is already over.
    bool startWaiting(Voice& v);

    // Destroyed last: its worker may still hold a clip.
    ClipMaker maker_;
    std::unique_ptr<Handles> al_;
    Device device_ = Device::None;
    std::string deviceName_;
    std::map<VoiceId, Voice> voices_;
    std::map<const AudioClip*, Buffer> buffers_;
    std::vector<unsigned> freeSources_;
    int sourcesMade_ = 0;
    VoiceId next_ = 0;
};

} // namespace engine
