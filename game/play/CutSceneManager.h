#pragma once
// Runs a piece of a cut scene from scene data: OnStart before the first
// frame, OnComplete when the piece is over — after a fixed delay, when
// Complete(t) is asked for, or (with completeOnDisable) whenever the object
// is disabled. The delays are real time, so a cut scene keeps its pace while
// the game is slowed for an instruction, a pause or the rockets shop.

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"

class CutSceneManager : public engine::Component {
public:
    bool timeBased = false;         // complete by itself `time` seconds after the start
    float time = 0;                 // real seconds
    bool completeOnDisable = false; // completion comes from the object being disabled
    engine::CallbackList OnStart;
    engine::CallbackList OnComplete;

    // Completes `t` real seconds from now (scene callbacks call this).
    void Complete(float t);

    engine::Routine Deactivate(float t);
    engine::Routine Completed(float t);

    void onStart() override;
    void onDisable() override;
};
