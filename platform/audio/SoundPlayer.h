#pragma once
// The named sound player of a scene: sound entries by name, each a set of
// clips and a volume. play("LevelUp") plays one clip of the entry, chosen at
// random but never the one that entry played last (when it has more than
// one), at the entry's volume times the effects volume of GameSettings; the
// effects volume is read again every frame, so the slider acts on sounds
// already playing.
//
// Entry 0 is the level music: when the scene starts, the player creates the
// looping scene object "Music" (a child of its own object, with an
// AudioSource) playing a clip of entry 0 at entry-0 volume times the music
// volume of GameSettings.
//
// Game code reaches the scene's player through SoundPlayer::current(engine),
// which is null when the scene has none: callers must cope with that.

#include "platform/audio/AudioClip.h"
#include "platform/core/GameSettings.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioSource;
class GameObject;

struct SoundEntry {
    std::string name;
    std::vector<std::shared_ptr<AudioClip>> clips;
    float volume = 1;
};

class SoundPlayer : public Component {
public:
    static constexpr const char* musicObjectName = "Music";

    // Entry 0 is the music; the rest are effects.
    std::vector<SoundEntry> sounds;
    bool playMusicOnStart = true;

    // The live, enabled player of the running scene, or null.
    static SoundPlayer* current(Engine& engine);

    // Plays a clip of the named entry; false (and a warning) when there is no
    // such entry or it has no clips.
    bool play(std::string_view name);
    const SoundEntry* entry(std::string_view name) const;
    // The clip the named entry played last, or null.
    std::shared_ptr<AudioClip> lastPlayed(std::string_view name) const;

    // (Re)starts the looping music object; false when entry 0 has no clips.
    bool playMusic();
    void stopMusic();
    GameObject* musicObject() const { return music_.get(); }
    // Entry-0 volume x MusicVolume: what the music source is set to.
    float musicVolume() const;
    float effectsVolume() const;

    // The settings asset in use (the "GameSettings" resource, or defaults
    // when the run registered none).
    const GameSettings& settings() const;
    AudioSource* effectsSource() const { return effects_.get(); }

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onUpdate() override;
    void onDisable() override;

private:
    int pickClip(std::size_t entryIndex);
    std::size_t indexOf(std::string_view name) const;

    std::shared_ptr<GameSettings> settings_;
    GameSettings defaults_;
    Ref<AudioSource> effects_;
    Ref<GameObject> music_;
    std::vector<int> lastClip_; // per entry, -1 before its first play
};

} // namespace engine
