/*
 * Tracks one main playback and a list of one-shots by arithmetic on the unscaled clock, and
 * mirrors each change to a backend voice when there is one. A playback stores a position and the
 * time it was measured; the current position is derived from these and the pitch, so nothing needs
 * a per-frame update. Anything that alters the rate of progress must therefore settle the position
 * first. Ended playbacks are not removed at once, so the queries test finished() rather than mere
 * presence.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

double AudioSource::now() const { return static_cast<double>(time().unscaledTime); }

AudioBackend* AudioSource::backend() const { return engine().audio(); }

// A playback at position 0.2 measured 0.4 s ago at pitch 0.5 is now at 0.4. A pitch of zero or
// below holds the position still.
double AudioSource::positionOf(const Playback& p) const {
    if (p.paused) return p.position;
    return p.position + (now() - p.since) * std::max(pitch_, 0.0f);
}

bool AudioSource::finished(const Playback& p) const {
    return !p.clip || (!p.loop && positionOf(p) >= static_cast<double>(p.clip->length()));
}

void AudioSource::settle(Playback& p) {
    // The position must be updated first, because positionOf reads the old `since`.
    p.position = positionOf(p);
    p.since = now();
}

template <class F>
void AudioSource::forEachPlayback(F f) {
    if (hasMain_) f(main_);
    for (auto& p : oneShots_) f(p);
}

void AudioSource::begin(Playback& p) {
    p.position = 0;
    p.since = now();
    p.paused = false;
    // Without a backend or a free voice the playback still runs its course, only unheard.
    if (auto* b = backend()) p.voice = b->play(p.clip, {gainOf(p), pitch_, p.loop});
}

void AudioSource::end(Playback& p) {
    // A voice that the engine counts as finished may still be sounding its
    // last milliseconds on the device: only a voice cut short is stopped.
    if (p.voice != noVoice && !finished(p))
        if (auto* b = backend()) b->stop(p.voice);
    p.voice = noVoice;
}

void AudioSource::pruneOneShots() {
    // Dropped without end(), which would not stop a finished voice anyway.
    std::erase_if(oneShots_, [this](const Playback& p) { return finished(p); });
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    // Only the main playback is cut; one-shots hold their own clips and play on.
    if (hasMain_) {
        end(main_);
        hasMain_ = false;
    }
    clip_ = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    loop_ = loop;
    if (!hasMain_) return;
    if (finished(main_)) {
        hasMain_ = false; // an ended clip is not revived by turning looping on
        return;
    }
    settle(main_);
    // Seconds already looped round are not played again after looping stops.
    if (!loop && main_.clip->length() > 0)
        main_.position = std::fmod(main_.position, static_cast<double>(main_.clip->length()));
    main_.loop = loop;
    if (auto* b = backend(); b && main_.voice != noVoice) b->setLoop(main_.voice, loop);
}

void AudioSource::setVolume(float volume) {
    volume = std::max(volume, 0.0f);
    if (volume == volume_) return;
    volume_ = volume;
    refreshGain();
}

float AudioSource::gainOf(const Playback& p) const {
    // With volume 0.5, scale 0.8 and effects gain 0.9 the device gets 0.36.
    const float effects = followsEffectsVolume ? engine().system<AudioSystem>().effectsGain() : 1.0f;
    return volume_ * p.volumeScale * effects;
}

void AudioSource::refreshGain() {
    if (auto* b = backend())
        forEachPlayback([&](Playback& p) {
            if (p.voice != noVoice) b->setVolume(p.voice, gainOf(p));
        });
}

void AudioSource::setPitch(float pitch) {
    if (pitch == pitch_) return;
    // What played so far played at the old pitch.
    forEachPlayback([this](Playback& p) { settle(p); });
    pitch_ = pitch;
    if (auto* b = backend())
        forEachPlayback([&](Playback& p) {
            if (p.voice != noVoice) b->setPitch(p.voice, pitch_);
        });
}

void AudioSource::play() {
    if (!clip_ || !isActiveAndEnabled()) return;
    // The old voice must be stopped before its id is lost with the replaced playback.
    if (hasMain_) end(main_);
    main_ = Playback{};
    main_.clip = clip_;
    main_.loop = loop_;
    hasMain_ = true;
    begin(main_);
}

void AudioSource::pause() {
    forEachPlayback([this](Playback& p) {
        // Skipping finished playbacks keeps isPaused() from reporting a sound that has already
        // ended.
        if (p.paused || finished(p)) return;
        // Must precede the flag, since positionOf returns the stored position once paused is set.
        settle(p);
        p.paused = true;
        if (auto* b = backend(); b && p.voice != noVoice) b->setPaused(p.voice, true);
    });
}

void AudioSource::unPause() {
    forEachPlayback([this](Playback& p) {
        if (!p.paused) return;
        p.paused = false;
        // Restarts the measurement here, so the time spent paused does not count as played.
        p.since = now();
        if (auto* b = backend(); b && p.voice != noVoice) b->setPaused(p.voice, false);
    });
}

void AudioSource::stop() {
    forEachPlayback([this](Playback& p) { end(p); });
    hasMain_ = false;
    oneShots_.clear();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip || !isActiveAndEnabled()) return;
    // Ended one-shots are cleared here, which keeps the list from growing with every sound played.
    pruneOneShots();
    Playback p;
    p.clip = std::move(clip);
    p.volumeScale = std::max(volumeScale, 0.0f);
    // Begun before it is stored, so the voice id moves into the list with it.
    begin(p);
    oneShots_.push_back(std::move(p));
}

bool AudioSource::isPlaying() const {
    if (hasMain_ && !main_.paused && !finished(main_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [this](const Playback& p) { return !p.paused && !finished(p); });
}

bool AudioSource::isPaused() const {
    if (hasMain_ && main_.paused) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [](const Playback& p) { return p.paused; });
}

float AudioSource::playbackTime() const {
    if (!hasMain_ || finished(main_)) return 0;
    const double length = main_.clip->length();
    double t = positionOf(main_);
    // The stored position of a looping clip keeps growing, so it is wrapped only for the caller.
    if (main_.loop && length > 0) t = std::fmod(t, length);
    return static_cast<float>(t);
}

std::size_t AudioSource::oneShotCount() const {
    return static_cast<std::size_t>(
        std::count_if(oneShots_.begin(), oneShots_.end(), [this](const Playback& p) { return !finished(p); }));
}

void AudioSource::onCreate() {
    engine().system<AudioSystem>();
    // Room for a few layered one-shots made with the source, so a first sound
    // in the middle of a level (a bird, a ricochet) allocates nothing then.
    oneShots_.reserve(4);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stop(); }

// Repeating the stop after onDisable is harmless: no playbacks remain by then.
void AudioSource::onDestroy() { stop(); }

} // namespace engine
