/*
 * Builds the sound objects of a scene from synthesised clips and plays the interface click through
 * the engine's current SoundPlayer. Both builders create their object, switch it off, add and fill
 * its components, and only then switch it on.
 */
#include "content/Sounds.h"

#include "game/enemies/RandomSound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/LevelInitializer.h"
#include "platform/audio/SoundPlayer.h"
#include "platform/audio/SynthClips.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace content {

void addSceneSounds(engine::Engine& engine, int musicVariant) {
    namespace synth = engine::synth;
    auto& object = engine.createObject("SoundManager");
    // Inactive until the list below is filled, so the player is never active with an empty list.
    object.setActive(false);
    object.addComponent<engine::LevelInitializer>();
    // Sounds are asked for by name, as playClick does, so a renamed entry needs its callers
    // changed too. Each fist has two clips under one name.
    auto& player = object.addComponent<engine::SoundPlayer>();
    // Entry 0 is the music.
    player.sounds = {
        {"Music", {synth::musicLoop(musicVariant)}, 0.8f},
        {"ButtonSound", {synth::click()}, 0.8f},
        {"LevelUp", {synth::levelUp()}, 1.0f},
        {"LevelFail", {synth::levelFail()}, 1.0f},
        {"Checkpoint", {synth::checkpoint()}, 0.9f},
        {"RightPunch", {synth::punch(0), synth::punch(1)}, 0.9f},
        {"LeftPunch", {synth::punch(2), synth::punch(3)}, 0.9f},
        {"Kick", {synth::punch(4)}, 1.0f},
    };
    object.setActive(true);
}

void playClick(engine::Engine& engine) {
    // Without a current player the click is silently dropped.
    if (auto* sounds = engine::SoundPlayer::current(engine)) sounds->play("ButtonSound");
}

void addAmbience(engine::Engine& engine) {
    namespace synth = engine::synth;
    auto& object = engine.createObject("Ambience");
    object.setActive(false);
    object.addComponent<engine::AudioSource>().setVolume(0.5f); // behind the fight, not over it
    auto& random = object.addComponent<RandomSound>();
    random.randomTime = engine::Vec2{4, 11};
    random.randomClips = {synth::ambient(0), synth::ambient(1), synth::ambient(2), synth::ambient(3)};
    object.setActive(true);
}

} // namespace content
