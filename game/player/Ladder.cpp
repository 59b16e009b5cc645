/*
 * While a player stays inside, every trigger call rewrites the climbing data on its
 * playercontroller from the ladder's ends in world space. Leaving clears climbladder alone, so the
 * other values keep their last state.
 */
#include "game/player/Ladder.h"

#include "game/player/playercontroller.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void Ladder::onTriggerStay(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    auto* climber = other.gameObject().getComponent<playercontroller>();
    if (!climber) return;
    const engine::Vec3 from = transform().transformPoint(bottom);
    const engine::Vec3 to = transform().transformPoint(top);
    const engine::Vec3 along = to - from;
    // Ends that coincide give no direction, and normalizing a zero vector would divide by zero.
    if (glm::length(along) < 1e-4f) return;
    // The point of the ladder line at the player's height.
    const float height = along.y != 0 ? (other.transform().position().y - from.y) / along.y : 0;
    climber->climbladder = true;
    climber->climbdirection = glm::normalize(along);
    // With ends at heights 0 and 4 and the player at 3, the factor is 0.75. Clamping keeps the
    // point between the ends, and a level ladder uses its bottom.
    climber->ladderposition = from + along * glm::clamp(height, 0.0f, 1.0f);
    climber->ladderforward = -transform().forward();
    climber->ladderRotation = transform().rotation();
}

void Ladder::onTriggerExit(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    if (auto* climber = other.gameObject().getComponent<playercontroller>()) climber->climbladder = false;
}
