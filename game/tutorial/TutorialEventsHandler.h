#pragma once
// A tutorial step detector: it watches for one kind of player action and
// invokes the callbacks scene data hung on it (normally the sequencer's
// TutorialActionStarted / TutorialActionComplete with the step's index).
//
// Input is checked after all per-frame work, through the virtual input
// layer, so the keyboard, a gamepad and the touch controls count alike:
// the stick ("Horizontal"/"Vertical" beyond the threshold, on every frame,
// and once back at rest), a virtual button or a key going down, a tagged
// object entering this object's trigger volume.

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/input/InputState.h"

#include <cstdint>
#include <string>

class TutorialEventsHandler : public engine::Component {
public:
    enum class Events : std::int32_t {
        Drag = 0,
        EndDrag = 1,
        ButtonPressed = 2,
        KeyPressed = 3,
        Trigger = 4,
        Complete = 5
    };

    // Strictly beyond this on either axis the stick counts as dragged.
    static constexpr float dragThreshold = 0.35f;

    Events tutorialEvents = Events::Drag;
    engine::CallbackList OnDrag;  // every frame the stick is away from rest
    engine::CallbackList EndDrag; // once, when it is back at rest after a drag
    std::string axisName;         // the virtual button of ButtonPressed
    engine::CallbackList OnButtonPress;
    engine::Key btnKeyCode = engine::Key::None;
    engine::CallbackList OnKeyPress;
    std::string triggerTag;
    engine::CallbackList OnTrigger;
    engine::CallbackList OnActionComplete;

    // Run time.
    float h = 0;
    float v = 0;
    bool isDragging = false;

    // For scene callbacks: fires OnActionComplete whatever is watched.
    void ActionComplete();

    void onLateUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
};
