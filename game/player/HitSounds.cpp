/*
 * Each handler passes its configured name to play, which looks up the current sound player every
 * time and stays silent without one.
 */
#include "game/player/HitSounds.h"

#include "platform/audio/SoundPlayer.h"

void HitSounds::play(const std::string& name) {
    if (auto* sounds = engine::SoundPlayer::current(engine())) sounds->play(name);
}

void HitSounds::RightPunch() { play(rightPunch); }
void HitSounds::LeftPunch() { play(leftPunch); }
void HitSounds::Kick() { play(kick); }
