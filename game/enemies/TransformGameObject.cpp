/*
 * Copies the marker's pose at the moment of the call; without a marker nothing moves.
 */
#include "game/enemies/TransformGameObject.h"

#include "platform/core/GameObject.h"

void TransformGameObject::ChangePosition() {
    if (pos) transform().setPositionAndRotation(pos->transform().position(), pos->transform().rotation());
}
