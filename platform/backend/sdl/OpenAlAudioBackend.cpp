/*
 * Plays clips through OpenAL, one source per voice, and stays usable but silent when no device
 * opens. open() chooses the output, play() takes a source for a clip, and update() must be called
 * regularly: it starts voices whose clips were not ready, takes back the sources of finished ones
 * and deletes the buffers of dropped clips. Sources are reused through a free list, and voices of
 * the same clip share its buffer. Pausing and a zero pitch are two separate holds; a voice sounds
 * when neither is on.
 */
#include "platform/backend/sdl/OpenAlAudioBackend.h"

#include "platform/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <csignal>
#include <thread>

namespace engine {

struct OpenAlAudioBackend::Handles {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

namespace {

// Set once OpenAL has been called in this process: its driver is fixed from then on.
bool openAlStarted = false;

// Whether OpenAL's default driver opens a device, asked in a child process so
// that this process can still pick the null driver afterwards.
bool soundCardAnswers() {
#ifdef __EMSCRIPTEN__
    return true; // a browser's audio has no driver to probe, and no process to probe it in
#else
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The drivers complain loudly on machines without sound; keep it out of the game's output.
        const int quiet = ::open("/dev/null", O_WRONLY);
        if (quiet >= 0) dup2(quiet, STDERR_FILENO), dup2(quiet, STDOUT_FILENO);
        ALCdevice* device = alcOpenDevice(nullptr);
        // _exit ends the child without running the exit handlers or flushing the stream buffers it
        // copied from the parent; the exit code carries the answer.
        _exit(device ? 0 : 1);
    }
    // A driver that hangs counts as no sound card.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int status = 0;
    while (true) {
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 || std::chrono::steady_clock::now() > deadline) {
            // The killed child is waited for as well, or it would stay as a zombie process.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
#endif
}

} // namespace

OpenAlAudioBackend::OpenAlAudioBackend() : al_(std::make_unique<Handles>()) {}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open() {
    std::unique_ptr<OpenAlAudioBackend> backend(new OpenAlAudioBackend());
    Device kind = Device::SoundCard;
    if (!openAlStarted) {
        // A driver chosen by the user is taken as it is, without a probe. When the variable is
        // unset and the probe fails, it is set here, ahead of this process's first OpenAL call.
        const char* chosen = std::getenv("ALSOFT_DRIVERS");
        if (chosen && std::string_view(chosen) == "null") {
            kind = Device::NullOutput;
        } else if (!chosen && !soundCardAnswers()) {
            setenv("ALSOFT_DRIVERS", "null", 1);
            kind = Device::NullOutput;
        }
    } else if (const char* chosen = std::getenv("ALSOFT_DRIVERS"); chosen && std::string_view(chosen) == "null") {
        kind = Device::NullOutput;
    }
    openAlStarted = true;

    Handles& al = *backend->al_;
    al.device = alcOpenDevice(nullptr);
    if (al.device) {
        al.context = alcCreateContext(al.device, nullptr);
        if (!al.context || !alcMakeContextCurrent(al.context)) {
            if (al.context) alcDestroyContext(al.context);
            alcCloseDevice(al.device);
            // Both handles are cleared so that the test below takes the path without sound and the
            // destructor has nothing to close.
            al = Handles{};
        }
    }
    if (!al.device) {
        Log::warning("Audio: no sound device; the game runs without sound");
        backend->device_ = Device::None;
        return backend;
    }
    backend->device_ = kind;
    const ALCchar* name = alcGetString(al.device, ALC_DEVICE_SPECIFIER);
    backend->deviceName_ = name ? name : "";
    if (kind == Device::SoundCard) Log::info("Audio: OpenAL on {}", backend->deviceName_);
    else Log::info("Audio: no sound card; OpenAL plays to its null output");
    return backend;
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    Handles& al = *al_;
    if (!al.context) return;
    // AL calls act on the current context, so it is made current first. Sources go before the
    // buffers, which cannot be deleted while attached, then the context, then its device.
    alcMakeContextCurrent(al.context);
    for (auto& [id, v] : voices_) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources_.push_back(v.source);
    }
    voices_.clear();
    if (!freeSources_.empty()) alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.name);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(al.context);
    alcCloseDevice(al.device);
}

std::string_view OpenAlAudioBackend::name() const {
    switch (device_) {
    case Device::SoundCard: return "openal";
    case Device::NullOutput: return "openal-null";
    case Device::None: break;
    }
    return "silent";
}

unsigned OpenAlAudioBackend::bufferFor(const std::shared_ptr<const AudioClip>& clip) {
    Buffer& b = buffers_[clip.get()];
    // The owner is compared because a new clip can have a dead one's address. The old buffer name
    // is then refilled, which OpenAL allows as no source uses it: voices hold their clips until
    // their source has let go of the buffer.
    if (b.name && !b.owner.expired() && b.owner.lock() == clip) return b.name;
    if (!b.name) alGenBuffers(1, &b.name);
    // 16-bit mono: every OpenAL has it, and it halves the memory of float samples.
    std::vector<std::int16_t> pcm(clip->sampleCount());
    // Clamped first, since a sample beyond 1 would overflow 16 bits: 1.5 becomes 32767, and 0.5
    // becomes 16383 after truncation.
    std::transform(clip->samples().begin(), clip->samples().end(), pcm.begin(),
                   [](float s) { return static_cast<std::int16_t>(std::clamp(s, -1.0f, 1.0f) * 32767.0f); });
    alBufferData(b.name, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate());
    b.owner = clip;
    return b.name;
}

VoiceId OpenAlAudioBackend::play(const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    if (device_ == Device::None || !clip || clip->sampleCount() == 0 || clip->sampleRate() <= 0) return noVoice;
    unsigned source = 0;
    if (!freeSources_.empty()) {
        source = freeSources_.back();
        freeSources_.pop_back();
    } else if (sourcesMade_ < maxVoices) {
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return noVoice;
        ++sourcesMade_;
    } else {
        return noVoice; // every voice is busy: this sound is not heard
    }
    // Sounds of this game are not placed in space: they play at the listener.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSourcef(source, AL_GAIN, std::max(settings.volume, 0.0f));
    // OpenAL refuses a pitch of zero, so a frozen voice gets a tiny one and is held back by its
    // flag.
    alSourcef(source, AL_PITCH, std::max(settings.pitch, 0.001f));
    alSourcei(source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    if (++next_ == noVoice) ++next_; // the counter wrapped
    const VoiceId id = next_;
    Voice& v = voices_[id];
    v.source = source;
    v.clip = clip;
    v.frozen = settings.pitch <= 0;
    // A clip that is not ready still gets its source and id now, so the caller can pause or stop
    // it; the time asked is kept so that it can start as far in as if it had been sounding.
    if (!maker_.ready(clip)) {
        v.waiting = true;
        v.askedAt = std::chrono::steady_clock::now();
        if (v.frozen) v.heldSince = v.askedAt;
        return id;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(bufferFor(clip)));
    if (!v.frozen) alSourcePlay(source);
    return id;
}

bool OpenAlAudioBackend::startWaiting(Voice& v) {
    const auto now = std::chrono::steady_clock::now();
    const bool hold = v.paused || v.frozen;
    // During a hold the clock stops at the start of that hold, which v.held does not contain yet.
    const auto sounded = (hold ? v.heldSince : now) - v.askedAt - v.held;
    ALfloat pitch = 1;
    alGetSourcef(v.source, AL_PITCH, &pitch);
    double offset = std::chrono::duration<double>(sounded).count() * pitch;
    const double length = v.clip->length();
    ALint loop = AL_FALSE;
    alGetSourcei(v.source, AL_LOOPING, &loop);
    if (loop) offset = std::fmod(offset, length);
    else if (offset >= length) return false;
    v.waiting = false;
    alSourcei(v.source, AL_BUFFER, static_cast<ALint>(bufferFor(v.clip)));
    alSourcef(v.source, AL_SEC_OFFSET, static_cast<ALfloat>(offset));
    if (!hold) alSourcePlay(v.source);
    return true;
}

void OpenAlAudioBackend::release(std::map<VoiceId, Voice>::iterator it) {
    alSourceStop(it->second.source);
    // Detached here so that update() can delete the buffer once its clip has gone; the caller's
    // iterator is dead after the erase.
    alSourcei(it->second.source, AL_BUFFER, 0);
    freeSources_.push_back(it->second.source);
    voices_.erase(it);
}

void OpenAlAudioBackend::stop(VoiceId voice) {
    if (auto it = voices_.find(voice); it != voices_.end()) release(it);
}

void OpenAlAudioBackend::applyPause(Voice& v) {
    if (v.waiting) {
        // Nothing sounds yet: only the time held is kept, for where it starts.
        const bool hold = v.paused || v.frozen;
        // A zero time means no hold is running. A pause on top of a freeze keeps the first start
        // time, so the overlap is not counted twice.
        const bool wasHeld = v.heldSince != std::chrono::steady_clock::time_point{};
        if (hold && !wasHeld) v.heldSince = std::chrono::steady_clock::now();
        if (!hold && wasHeld) {
            v.held += std::chrono::steady_clock::now() - v.heldSince;
            v.heldSince = {};
        }
        return;
    }
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    const bool hold = v.paused || v.frozen;
    if (hold && state == AL_PLAYING) alSourcePause(v.source);
    // AL_INITIAL is a voice that was held before it first played. A stopped one is left alone, or
    // a finished sound would begin again.
    if (!hold && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.source);
}

void OpenAlAudioBackend::setPaused(VoiceId voice, bool paused) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.paused = paused;
    applyPause(it->second);
}

void OpenAlAudioBackend::setVolume(VoiceId voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourcef(it->second.source, AL_GAIN, std::max(volume, 0.0f));
}

void OpenAlAudioBackend::setPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    // OpenAL takes only positive pitches; zero holds the sound where it is.
    it->second.frozen = pitch <= 0;
    if (pitch > 0) alSourcef(it->second.source, AL_PITCH, pitch);
    applyPause(it->second);
}

void OpenAlAudioBackend::setLoop(VoiceId voice, bool loop) {
    if (auto it = voices_.find(voice); it != voices_.end())
        alSourcei(it->second.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

bool OpenAlAudioBackend::isPlaying(VoiceId voice) const {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    // These count as playing, so update() keeps their source and id until they can sound.
    if (it->second.waiting || it->second.paused || it->second.frozen) return true;
    ALint state = 0;
    alGetSourcei(it->second.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING || state == AL_PAUSED || state == AL_INITIAL;
}

void OpenAlAudioBackend::update(float) {
    if (device_ == Device::None) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        // Stepped on before release() erases the current entry; in a std::map the other iterators
        // stay valid.
        auto current = it++;
        Voice& v = current->second;
        if (v.waiting && maker_.ready(v.clip) && !startWaiting(v)) release(current);
        else if (!isPlaying(current->first)) release(current);
    }
    // Clips nobody holds any more give their buffers back (a playing voice holds its clip).
    for (auto it = buffers_.begin(); it != buffers_.end();) {
        // Runs after the voices, so a clip whose last holder was a voice just released loses its
        // buffer in the same call.
        if (it->second.owner.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = buffers_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
