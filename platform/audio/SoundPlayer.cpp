/*
 * Plays named sounds as one-shots on a source added to its own object, and music on a looping
 * source held by a child object made at the first request. Volumes come from the game settings, or
 * from defaults until settings are found, and are copied to the effects source and the audio
 * system each update. The enabled player registers itself with the audio system, which is where
 * current() looks first.
 */
#include "platform/audio/SoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace engine {

// A registered player wins while it is enabled. Otherwise the first enabled one found is
// registered, so later calls skip the search through the scene.
SoundPlayer* SoundPlayer::current(Engine& engine) {
    auto* audio = engine.findSystem<AudioSystem>();
    if (!audio) return nullptr; // no player was ever enabled
    if (SoundPlayer* p = audio->soundPlayer(); p && p->isActiveAndEnabled()) return p;
    // The registered one went away: another enabled player may remain.
    for (SoundPlayer* p : engine.findObjectsOfType<SoundPlayer>())
        if (p->isActiveAndEnabled()) {
            audio->setSoundPlayer(p);
            return p;
        }
    audio->setSoundPlayer(nullptr);
    return nullptr;
}

const GameSettings& SoundPlayer::settings() const { return settings_ ? *settings_ : defaults_; }

// Returns sounds.size() when nothing matches, which callers test for; with duplicate names the
// first entry wins.
std::size_t SoundPlayer::indexOf(std::string_view name) const {
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].name == name) return i;
    return sounds.size();
}

const SoundEntry* SoundPlayer::entry(std::string_view name) const {
    const std::size_t i = indexOf(name);
    return i < sounds.size() ? &sounds[i] : nullptr;
}

std::shared_ptr<AudioClip> SoundPlayer::lastPlayed(std::string_view name) const {
    const std::size_t i = indexOf(name);
    // lastClip_ is sized only when a clip is picked, so it can be shorter than sounds; -1 marks an
    // entry not played yet.
    if (i >= sounds.size() || i >= lastClip_.size() || lastClip_[i] < 0) return nullptr;
    const auto& clips = sounds[i].clips;
    const auto last = static_cast<std::size_t>(lastClip_[i]);
    return last < clips.size() ? clips[last] : nullptr;
}

int SoundPlayer::pickClip(std::size_t entryIndex) {
    const auto count = static_cast<int>(sounds[entryIndex].clips.size());
    // Must come before the reference below is taken, since growing the vector would leave it
    // dangling.
    if (lastClip_.size() < sounds.size()) lastClip_.resize(sounds.size(), -1);
    int& last = lastClip_[entryIndex];
    int pick = 0;
    if (count > 1) {
        // Draw among the clips other than the last one, so no clip repeats.
        if (last >= 0 && last < count) {
            pick = engine().random().range(0, count - 1);
            // With 3 clips and clip 1 played last, the draw is 0 or 1: 0 stays 0 and 1 becomes 2,
            // so both other clips are equally likely.
            if (pick >= last) ++pick;
        } else {
            pick = engine().random().range(0, count);
        }
    }
    last = pick;
    return pick;
}

float SoundPlayer::effectsVolume() const { return settings().SFXVolume; }

// The first entry of sounds is the music, and its own volume scales the setting.
float SoundPlayer::musicVolume() const {
    const float entryVolume = sounds.empty() ? 1.0f : sounds.front().volume;
    return entryVolume * settings().MusicVolume;
}

bool SoundPlayer::play(std::string_view name) {
    const std::size_t i = indexOf(name);
    if (i >= sounds.size() || sounds[i].clips.empty()) {
        Log::warning("SoundPlayer: no sound named '{}'", name);
        return false;
    }
    AudioSource* source = effects_.get();
    if (!source || !isActiveAndEnabled()) return false;
    // The source carries the effects volume and the one-shot below adds the entry's own as a
    // scale, so the two multiply.
    source->setVolume(effectsVolume());
    const int pick = pickClip(i);
    source->playOneShot(sounds[i].clips[static_cast<std::size_t>(pick)], sounds[i].volume);
    return true;
}

bool SoundPlayer::playMusic() {
    if (sounds.empty() || sounds.front().clips.empty() || !isActiveAndEnabled()) return false;
    if (!music_) {
        GameObject& object = engine().createObject(musicObjectName, &transform());
        object.addComponent<AudioSource>().followsEffectsVolume = false;
        music_ = Ref<GameObject>(object);
    }
    auto* source = music_->getComponent<AudioSource>();
    // The child object outlives a removed source, so a missing one is added again and set up from
    // scratch below.
    if (!source) source = &music_->addComponent<AudioSource>();
    source->followsEffectsVolume = false;
    source->setLoop(true);
    source->setClip(sounds.front().clips[static_cast<std::size_t>(pickClip(0))]);
    source->setVolume(musicVolume());
    source->play();
    return true;
}

void SoundPlayer::stopMusic() {
    if (!music_) return;
    if (auto* source = music_->getComponent<AudioSource>()) source->stop();
}

void SoundPlayer::onCreate() {
    settings_ = GameSettings::find(engine());
    effects_ = Ref<AudioSource>(gameObject().addComponent<AudioSource>());
    // The effects volume is already in this source's own volume; following the system's gain as
    // well would apply it twice.
    effects_->followsEffectsVolume = false;
    effects_->setVolume(effectsVolume());
    engine().system<AudioSystem>().setEffectsGain(effectsVolume());
}

void SoundPlayer::onEnable() { engine().system<AudioSystem>().setSoundPlayer(this); }

void SoundPlayer::onStart() {
    if (playMusicOnStart) playMusic();
}

void SoundPlayer::onUpdate() {
    if (!settings_) settings_ = GameSettings::find(engine()); // registered after this player was made
    AudioSource* source = effects_.get();
    if (source && source->volume() != effectsVolume()) source->setVolume(effectsVolume());
    // Cheap to repeat each frame, because the audio system returns early when the gain has not
    // changed.
    engine().system<AudioSystem>().setEffectsGain(effectsVolume());
}

void SoundPlayer::onDisable() {
    auto& audio = engine().system<AudioSystem>();
    // Clears the registration only if it is still this player's, so disabling an older player does
    // not drop a newer one.
    if (audio.soundPlayer() == this) audio.setSoundPlayer(nullptr);
}

} // namespace engine
