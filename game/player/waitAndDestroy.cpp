/*
 * Schedules the object's removal once, when the component starts.
 */
#include "game/player/waitAndDestroy.h"

#include "platform/core/Engine.h"

void waitAndDestroy::onStart() { engine().destroy(gameObject(), waitTime); }
