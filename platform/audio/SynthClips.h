#pragma once
// The game's sounds, synthesised in code so that no sound files ship: real
// mono PCM at synth::sampleRate, one clip per sound and variant for the whole
// process, shared (clips are immutable). A clip's length is known at once;
// its samples are synthesised the first time a backend asks for them, so a
// run that plays nothing aloud (headless) never synthesises any. Variants of
// one sound differ in their noise and tuning, for entries and arrays that
// pick a different clip each time.

#include "platform/audio/AudioClip.h"

#include <memory>

namespace engine::synth {

inline constexpr int sampleRate = 22050;

// Weapons and impacts.
std::shared_ptr<AudioClip> shot(int variant = 0);      // short crack, ~0.25 s
std::shared_ptr<AudioClip> explosion(int variant = 0); // noise burst with a low rumble, ~1.6 s
std::shared_ptr<AudioClip> empty();                    // dry click of an empty weapon
std::shared_ptr<AudioClip> reload();                   // two metallic clacks
std::shared_ptr<AudioClip> ready();                    // rising slide
std::shared_ptr<AudioClip> weaponSwitch();             // soft swish
std::shared_ptr<AudioClip> servoLoop();                // seamless motor whine, ~1 s
std::shared_ptr<AudioClip> shell(int variant = 0);     // tinkle of a spent shell
std::shared_ptr<AudioClip> punch(int variant = 0);     // dull thud
// Player.
std::shared_ptr<AudioClip> footstep(int variant = 0);
std::shared_ptr<AudioClip> jump();
std::shared_ptr<AudioClip> land();
std::shared_ptr<AudioClip> hurt(int variant = 0);
// Machines and surroundings.
std::shared_ptr<AudioClip> engineLoop();             // seamless aircraft drone, ~2 s
std::shared_ptr<AudioClip> bombWhistle();            // falling whistle of a dropped bomb, ~2.5 s
std::shared_ptr<AudioClip> ambient(int variant = 0); // distant bird or wind gust
// Interface and music.
std::shared_ptr<AudioClip> click();                    // button click
std::shared_ptr<AudioClip> levelUp();                  // rising major arpeggio
std::shared_ptr<AudioClip> levelFail();                // falling minor figure
std::shared_ptr<AudioClip> tick();                     // short bright tick, ~0.07 s
std::shared_ptr<AudioClip> knell();                    // thump under a falling bell, ~0.6 s
std::shared_ptr<AudioClip> checkpoint();               // two bright chimes
std::shared_ptr<AudioClip> musicLoop(int variant = 0); // seamless 8-bar loop, ~8 s

} // namespace engine::synth
