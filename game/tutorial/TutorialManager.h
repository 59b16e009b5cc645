#pragma once
// The tutorial's step sequencer. It walks the player through the steps of
// `tutorial` in order: a step can bring a UI element to the front, switch on
// an object to use, darken the rest of the screen and type an instruction.
// A step ends when the player presses Next, or a moment after a step
// detector (TutorialEventsHandler) reports that the player has done it.
// Next on the last step stores "Tutorial" = 1 and opens the level selection.
//
// Time: the first instruction waits `startDelay` of real time (the scene may
// start slowed); the typewriter and the delayed advance after a completed
// action run in game time.
//
// A step has at most one advance pending: further reports while one waits
// add nothing, and Next (pressed, or the pending call itself) drops it, so no
// report can make the tutorial skip a step. Finishing happens once.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class TutorialManager : public engine::Component {
public:
    // One step; scene data fills everything but isClear.
    struct Tutorial {
        engine::Ref<engine::GameObject> UiElement;      // brought to the front when the step begins
        engine::Ref<engine::GameObject> itemToInteract; // switched on when the step begins
        bool hasIns = false;
        bool hasMask = false;   // pnlOverlay darkens the screen during the step
        std::string ins;        // typed as it stands; empty: no instruction
        bool nxtBtn = false;    // Next shows when the step's instruction starts
        bool finishBtn = false; // the last step: Next finishes the tutorial
        bool isClear = false;   // run time: the step's action is done
    };

    static constexpr const char* finishedKey = "Tutorial";
    static constexpr const char* sceneAfterFinish = "LevelSelection";
    static constexpr float letterSeconds = 0.04f; // game time per letter typed

    std::vector<Tutorial> tutorial;
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::GameObject> pnlIns;
    engine::Ref<engine::GameObject> pnlOverlay;
    engine::Ref<engine::Text> txtIns;
    float startDelay = 3;

    // Run time.
    std::string Message; // the instruction being typed
    int counter = 0;     // the current step
    int lastInvoked = 0; // the step a detector reported last

    void onStart() override;

    void Next();
    void Finish();
    void Instructions(const std::string& tip);
    void TutorialActionStarted(int t);
    void TutorialActionComplete(int t);
    void TutorialActionComplete(int t, float time);
    void ButtonSound();
    engine::Routine Wait_String(std::string s);

    // Whether a completed action's advance is waiting to run.
    bool advancePending() const { return advancePending_; }
    bool finished() const { return finished_; }

private:
    engine::Routine showFirstInstruction();
    Tutorial* step(int index);
    Tutorial* current() { return step(counter); }

    bool advancePending_ = false;
    bool finished_ = false;
};
