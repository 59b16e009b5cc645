/*
 * Resets the time scale, then schedules destruction of its own object.
 */
#include "game/progress/loadingPanel.h"

#include "platform/core/Engine.h"

void loadingPanel::onStart() {
    engine().time().timeScale = 1;
    engine().destroy(gameObject(), lifetimeSeconds);
}
