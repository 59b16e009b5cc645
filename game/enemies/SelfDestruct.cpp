/*
 * Schedules one delayed destroy of the whole object from onStart.
 */
#include "game/enemies/SelfDestruct.h"

#include "platform/core/Engine.h"

void SelfDestruct::onStart() {
    if (selfdestruct_in != 0) engine().destroy(gameObject(), selfdestruct_in);
}
