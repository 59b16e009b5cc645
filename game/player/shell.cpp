/*
 * Sets the shell's removal at its start; contacts before then change its layer and play a random
 * clip.
 */
#include "game/player/shell.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <bit>

void shell::onStart() { engine().destroy(gameObject(), waitTime); }

void shell::onCollisionEnter(const engine::Collision&) {
    // The mask holds one bit; its position is the layer.
    if (desiredmask != 0) {
        // Counts the zero bits below the set one: a mask of 256 gives layer 8.
        const int layer = std::countr_zero(desiredmask);
        if (gameObject().layer() != layer) gameObject().setLayer(layer);
    }
    if (!myAudioSource || myAudioSource->isPlaying() || shellsounds.empty()) return;
    const int i = engine().random().range(0, static_cast<int>(shellsounds.size()));
    myAudioSource->setClip(shellsounds[static_cast<std::size_t>(i)]);
    myAudioSource->play();
}
