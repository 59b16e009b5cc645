#include "game/play/Checkpoint.h"

#include "platform/audio/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void Checkpoint::onTriggerEnter(engine::Collider& other) {
    // Several contacts of one physics step arrive one after another: once
    // the checkpoint has handed over, the rest belong to nobody.
    if (!isActiveAndEnabled()) return;
    if (!other.gameObject().compareTag(tagToCompare)) return;

    gameObject().setActive(false);
    if (auto* sounds = engine::SoundPlayer::current(engine())) sounds->play("Checkpoint");
    if (!hasNext) return;
    if (nextCheckpoint) nextCheckpoint->setActive(true);
    else engine::Log::warning("Checkpoint '{}' has no next checkpoint to hand over to", gameObject().name());
}
