/*
 * Looks the sprite up once at start; Parked does nothing if there was none.
 */
#include "game/enemies/Park.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

void Park::onStart() { mat = gameObject().getComponent<engine::SpriteRenderer>(); }

void Park::Parked() {
    if (mat) mat->material().color = colorParked;
}
