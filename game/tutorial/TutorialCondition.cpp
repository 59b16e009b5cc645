/*
 * Polls a predicate until it first holds, setting met_ before callbacks run.
 */
#include "game/tutorial/TutorialCondition.h"

void TutorialCondition::onLateUpdate() {
    if (met_ || !condition || !condition()) return;
    met_ = true;
    OnMet.Invoke();
}
