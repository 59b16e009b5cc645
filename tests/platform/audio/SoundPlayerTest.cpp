// The named sound player: which clip an entry plays, at what volume, the
// looping "Music" object, how game code finds the player, and the level
// initialiser that applies GameSettings as a scene starts.
#include "tests/platform/audio/AudioTestWorld.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameSettings.h"
#include "platform/core/LevelInitializer.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;
using testing_support::AudioWorld;
using testing_support::clipOf;

namespace {

// Builds an entry whose clips are separate 0.1 s objects, so tests can tell them apart by pointer:
// entryOf("Kick", 2, 1) holds Kick0 and Kick1. The clip names come from e.name because the
// parameter has already been moved from.
SoundEntry entryOf(std::string name, int clips, float volume) {
    SoundEntry e{std::move(name), {}, volume};
    for (int i = 0; i < clips; ++i) e.clips.push_back(clipOf(0.1f, e.name + std::to_string(i)));
    return e;
}

// The player belongs to the world, so the returned reference must not be used after w is gone.
// Calling this twice gives two live players on objects of the same name.
SoundPlayer& makePlayer(AudioWorld& w, std::vector<SoundEntry> sounds) {
    auto& object = w.world.create("SoundManager");
    object.setActive(false); // scene data is filled in before the object wakes
    auto& player = object.addComponent<SoundPlayer>();
    player.sounds = std::move(sounds);
    object.setActive(true);
    return player;
}

// Takes the voice with the highest id as the newest one. At least one voice must exist, since the
// last element of an empty container cannot be read.
const NullAudioBackend::Voice& lastVoice(const NullAudioBackend& device) { return device.voices().rbegin()->second; }

TEST(SoundPlayer, NeverPlaysTheSameClipTwiceInARow) {
    for (int clips : {2, 3, 5}) {
        // Each clip count gets its own fixed seed, so the count under test also sets the world it
        // runs in.
        AudioWorld w(static_cast<std::uint64_t>(clips));
        auto& player = makePlayer(w, {entryOf("music", 1, 1), entryOf("Kick", clips, 1)});
        std::set<const AudioClip*> used;
        const AudioClip* previous = nullptr;
        // No time passes inside this loop, so no voice ends and the newest is always the one
        // play() has just started.
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(player.play("Kick"));
            const AudioClip* now = lastVoice(w.device).clip.get();
            EXPECT_NE(now, previous) << clips << " clips, play " << i;
            EXPECT_EQ(now, player.lastPlayed("Kick").get());
            used.insert(now);
            previous = now;
        }
        // Avoiding repeats is not enough by itself: a player swapping between two clips out of
        // five would pass the checks above but leave this set at 2.
        EXPECT_EQ(used.size(), static_cast<std::size_t>(clips)); // and every clip gets its turn
    }
}

TEST(SoundPlayer, SingleClipEntryPlaysThatClipEveryTime) {
    AudioWorld w;
    auto& player = makePlayer(w, {entryOf("music", 1, 1), entryOf("ButtonSound", 1, 1)});
    // With a single clip there is nothing to change to, so the rule against repeats must give way
    // instead of leaving the entry silent.
    const AudioClip* only = player.entry("ButtonSound")->clips[0].get();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(player.play("ButtonSound"));
        EXPECT_EQ(lastVoice(w.device).clip.get(), only);
    }
}

TEST(SoundPlayer, EffectVolumeIsEntryTimesSettingsAndFollowsTheSlider) {
    AudioWorld w;
    auto settings = w.world.engine().resources().emplace<GameSettings>(GameSettings::resourceName);
    auto& player = makePlayer(w, {entryOf("music", 1, 1), entryOf("LevelUp", 1, 0.5f)});
    ASSERT_TRUE(player.play("LevelUp"));
    // The id is kept instead of a reference, so that after the step the test can ask whether the
    // voice still exists before reading it.
    const VoiceId effect = w.device.voices().rbegin()->first;
    // The settings are untouched so far, so their effects volume is 0.9 and the voice gets 0.45.
    EXPECT_FLOAT_EQ(w.device.voice(effect)->settings.volume, 0.5f * 0.9f);

    settings->SFXVolume = 0.2f; // the effects slider, while the sound plays
    // The new value is looked for after a single step, while the 0.1 s clip is still sounding. The
    // same voice must drop from 0.45 to 0.1 without being started again.
    w.world.step();
    ASSERT_NE(w.device.voice(effect), nullptr);
    EXPECT_FLOAT_EQ(w.device.voice(effect)->settings.volume, 0.5f * 0.2f);
}

// Weapons, explosions and engines play on their own objects' sources: the
// effects slider reaches them too, while the music keeps its own volume.
TEST(SoundPlayer, TheEffectsSliderReachesEverySoundButTheMusic) {
    AudioWorld w;
    auto settings = w.world.engine().resources().emplace<GameSettings>(GameSettings::resourceName);
    auto& player = makePlayer(w, {entryOf("music", 1, 1), entryOf("Kick", 1, 1)});
    auto& engineSound = w.world.create("Bomber").addComponent<AudioSource>();
    engineSound.setClip(clipOf(1));
    engineSound.setLoop(true);
    engineSound.setVolume(0.5f);
    engineSound.play();
    // Taken before the first step, because the music starts in that step and its voice would then
    // be the newest.
    const VoiceId drone = w.device.voices().rbegin()->first;
    w.world.step();
    ASSERT_NE(w.device.voice(drone), nullptr);
    EXPECT_FLOAT_EQ(w.device.voice(drone)->settings.volume, 0.5f * 0.9f);

    settings->SFXVolume = 0.2f;
    w.world.step();
    ASSERT_NE(w.device.voice(drone), nullptr);
    EXPECT_FLOAT_EQ(w.device.voice(drone)->settings.volume, 0.5f * 0.2f) << "a sound already playing follows";
    engineSound.playOneShot(clipOf(1), 0.5f);
    // Source volume, one-shot scale and slider all multiply: 0.5 x 0.5 x 0.2 = 0.05. No step comes
    // between, so a new one-shot must start at the right level.
    EXPECT_FLOAT_EQ(w.device.voices().rbegin()->second.settings.volume, 0.5f * 0.5f * 0.2f) << "a new one starts there";
    const AudioClip* musicClip = player.sounds.front().clips.front().get();
    int musicVoices = 0;
    // The music's voice is recognised by its clip pointer. The count checked after the loop
    // matters, because with no match the volume check would never run and the test would pass
    // without testing anything.
    for (const auto& [id, voice] : w.device.voices())
        if (voice.clip.get() == musicClip) {
            ++musicVoices;
            EXPECT_FLOAT_EQ(voice.settings.volume, 0.7f) << "the music has its own slider";
        }
    EXPECT_EQ(musicVoices, 1);
}

TEST(SoundPlayer, StartsTheLoopingMusicObject) {
    AudioWorld w;
    auto settings = w.world.engine().resources().emplace<GameSettings>(GameSettings::resourceName);
    settings->MusicVolume = 0.5f;
    auto& player = makePlayer(w, {entryOf("music", 2, 0.8f), entryOf("LevelFail", 1, 1)});
    EXPECT_EQ(w.world.engine().find("Music"), nullptr); // made when the scene starts
    // The first step creates the music object, so everything about it has to be checked after
    // this.
    w.world.step();

    GameObject* music = w.world.engine().find(SoundPlayer::musicObjectName);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music, player.musicObject());
    auto* source = music->getComponent<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop());
    // The entry's 0.8 times the music setting's 0.5 gives 0.4; the effects volume plays no part.
    EXPECT_FLOAT_EQ(source->volume(), 0.8f * 0.5f);
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.8f * 0.5f);
    w.world.advance(1.0f); // many times the clip's length
    EXPECT_TRUE(source->isPlaying());

    // The level's end: music stopped, end sound played, the effects source untouched.
    source->stop();
    // Music and effects have separate sources. Playing an effect therefore must not bring the
    // stopped music back, and stopping the music must not silence the effect.
    EXPECT_TRUE(player.play("LevelFail"));
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(player.effectsSource()->isPlaying());
}

TEST(SoundPlayer, NoMusicObjectWithoutMusicClips) {
    AudioWorld w;
    // The music entry exists but holds no clips, which must be treated as having no music:
    // playMusic() returns false and the other entries go on working.
    auto& player = makePlayer(w, {SoundEntry{"music", {}, 1}, entryOf("Checkpoint", 1, 1)});
    w.world.step();
    EXPECT_EQ(w.world.engine().find("Music"), nullptr);
    EXPECT_FALSE(player.playMusic());
    EXPECT_TRUE(player.play("Checkpoint"));
}

TEST(SoundPlayer, UnknownOrEmptyEntryPlaysNothingAndWarns) {
    AudioWorld w;
    auto& player = makePlayer(w, {entryOf("music", 1, 1), SoundEntry{"Silent", {}, 1}});
    w.world.step();
    // Read after the step, so the start of the music is already counted and any later change would
    // come from the two refused sounds.
    const auto voices = w.device.playCount();
    // Two different ways to have nothing to play: no entry of that name at all, and an entry that
    // is there but empty.
    EXPECT_FALSE(player.play("RightPunch"));
    EXPECT_FALSE(player.play("Silent"));
    EXPECT_EQ(w.device.playCount(), voices);
    EXPECT_TRUE(w.world.log().contains("no sound named 'RightPunch'"));
}

TEST(SoundPlayer, DefaultsStandInForAMissingSettingsAsset) {
    AudioWorld w;
    auto& player = makePlayer(w, {entryOf("music", 1, 1), entryOf("Kick", 1, 1)});
    w.world.step();
    // Without a GameSettings asset the player uses 0.9 and 0.7, the same values the tests above
    // get from an asset nobody has changed.
    EXPECT_FLOAT_EQ(player.effectsVolume(), 0.9f);
    EXPECT_FLOAT_EQ(player.musicVolume(), 0.7f);
    player.play("Kick");
    EXPECT_FLOAT_EQ(lastVoice(w.device).settings.volume, 0.9f);
}

TEST(SoundPlayer, CurrentFindsTheLivePlayerOrNone) {
    AudioWorld w;
    Engine& engine = w.world.engine();
    EXPECT_EQ(SoundPlayer::current(engine), nullptr);

    auto& first = makePlayer(w, {entryOf("music", 1, 1)});
    EXPECT_EQ(SoundPlayer::current(engine), &first);
    auto& second = makePlayer(w, {entryOf("music", 1, 1)});
    // With two live players the one that became active last wins.
    EXPECT_EQ(SoundPlayer::current(engine), &second);

    second.gameObject().setActive(false);
    EXPECT_EQ(SoundPlayer::current(engine), &first); // falls back to the one still live
    engine.destroy(first.gameObject());
    w.world.step();
    // The second player still exists but is inactive, so with the first destroyed there is no live
    // player to return.
    EXPECT_EQ(SoundPlayer::current(engine), nullptr);
}

TEST(LevelInitializer, AppliesTheSettingsBeforeAnyFirstFrame) {
    // onStart() runs in the step, later than the moment the component is added; the order checked
    // at the end depends on that.
    struct SlowsAtStart : Component {
        void onStart() override { engine().time().timeScale = 0.0001f; }
    };
    AudioWorld w;
    auto settings = w.world.engine().resources().emplace<GameSettings>(GameSettings::resourceName);
    settings->timeScale = 0.5f;
    settings->framerate = 30;
    w.world.time().timeScale = 0.25f;
    w.world.create("init").addComponent<LevelInitializer>();
    // No step has run yet: the settings are applied as soon as the component is added to an active
    // object. The scale was 0.25 before, so 0.5 can only have come from the settings.
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 0.5f);
    EXPECT_EQ(w.world.time().targetFrameRate, 30);

    // A level that slows time from its own start keeps its slow time.
    w.world.create("level").addComponent<SlowsAtStart>();
    // This initialiser puts the scale back to 0.5 at once, and the step then lets the level's
    // onStart() lower it to 0.0001. If the initialiser waited for its own start, it could
    // overwrite the level's value, being added after it.
    w.world.create("init2").addComponent<LevelInitializer>();
    w.world.step();
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 0.0001f);
}

TEST(LevelInitializer, UsesDefaultsWithoutSettings) {
    AudioWorld w;
    // Starting away from 1.0 shows that the default is really written and not just left as it was.
    w.world.time().timeScale = 0.25f;
    w.world.create("init").addComponent<LevelInitializer>();
    EXPECT_FLOAT_EQ(w.world.time().timeScale, 1.0f);
    EXPECT_EQ(w.world.time().targetFrameRate, 60);
}

} // namespace
