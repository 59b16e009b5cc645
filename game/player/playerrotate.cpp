/*
 * Turns the body from mouse movement: the movement adds up in rotationX, that angle is applied on
 * top of originalRotation, and the local rotation eases towards the result. While climbing, the
 * target comes from ladderforward instead.
 */
#include "game/player/playerrotate.h"

#include "game/player/PlayerMath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"

float playerrotate::ClampAngle(float angle, float min, float max) { return player_math::clampAngle(angle, min, max); }

void playerrotate::onStart() { originalRotation = transform().localRotation(); }

void playerrotate::onUpdate() {
    const engine::InputAxes& input = engine().input();
    if (input.getKeyDown(engine::Key::Escape)) stop = !stop;
    sensitivityX = input.getButton("Aim") ? aimSens : normalSens;
    rotationX = ClampAngle(rotationX + input.getAxis("Mouse X") * sensitivityX * sensitivityScale, minimumX, maximumX);
    if (!climbing) {
        tRotation = originalRotation * engine::angleAxis(rotationX, engine::axis::up);
    } else {
        // Face the ladder; the look goes on from that facing afterwards.
        engine::Vec3 facing{ladderforward.x, 0, ladderforward.z};
        // A ladder direction that is zero or vertical leaves no horizontal part to normalize, so
        // the current forward stands in.
        if (glm::length(facing) < 1e-4f) facing = transform().forward();
        tRotation = engine::lookRotation(glm::normalize(facing), engine::axis::up);
        ladderrotation = tRotation;
        originalRotation = tRotation;
        rotationX = 0;
    }
    // With smoothFactor 2, a 0.02 s frame gives 0.02 * 25 / 2 = 0.25, a quarter of the remaining
    // turn; the clamp stops a long frame from overshooting.
    const float t = glm::clamp(time().deltaTime * 25 / smoothFactor, 0.0f, 1.0f);
    transform().setLocalRotation(glm::slerp(transform().localRotation(), tRotation, t));
}
