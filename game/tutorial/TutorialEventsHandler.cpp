/*
 * Polls input after the per-frame work, or listens for trigger contacts, and passes what it sees
 * to callback lists. tutorialEvents picks the one branch that runs, and isDragging carries a drag
 * from frame to frame.
 */
#include "game/tutorial/TutorialEventsHandler.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void TutorialEventsHandler::ActionComplete() { OnActionComplete.Invoke(); }

void TutorialEventsHandler::onLateUpdate() {
    const engine::InputAxes& input = engine().input();
    switch (tutorialEvents) {
    case Events::Drag:
    // Both values run the same code, so a step set to either can use OnDrag and EndDrag.
    case Events::EndDrag:
        h = input.getAxisRaw("Horizontal");
        v = input.getAxisRaw("Vertical");
        // At exactly 0.35 no drag starts; between that and rest, a running drag neither fires nor
        // ends.
        if (v < -dragThreshold || v > dragThreshold || h > dragThreshold || h < -dragThreshold) {
            isDragging = true;
            OnDrag.Invoke();
        } else if (v == 0 && h == 0 && isDragging) {
            // Only full rest ends a drag; a stick easing back is still in use.
            isDragging = false;
            EndDrag.Invoke();
        }
        break;
    case Events::ButtonPressed:
        if (input.getButtonDown(axisName)) OnButtonPress.Invoke();
        break;
    case Events::KeyPressed:
        if (input.getKeyDown(btnKeyCode)) OnKeyPress.Invoke();
        break;
    case Events::Trigger:
    case Events::Complete: break;
    }
}

void TutorialEventsHandler::onTriggerEnter(engine::Collider& other) {
    if (tutorialEvents == Events::Trigger && other.gameObject().compareTag(triggerTag)) OnTrigger.Invoke();
}
