/*
 * Passes the collider of each physics callback through one tag test and fires the matching
 * callback list only when the tag equals tagToCompare.
 */
#include "game/play/TriggerEventHandler.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

bool TriggerEventHandler::counts(const engine::Collider& other) const {
    return other.gameObject().compareTag(tagToCompare);
}

void TriggerEventHandler::onTriggerEnter(engine::Collider& other) {
    if (counts(other)) Enter.Invoke();
}

void TriggerEventHandler::onTriggerStay(engine::Collider& other) {
    if (counts(other)) Stay.Invoke();
}

void TriggerEventHandler::onTriggerExit(engine::Collider& other) {
    if (counts(other)) Exit.Invoke();
}
