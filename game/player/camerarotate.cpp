/*
 * Pitch is one angle, `rotationY`, that recoil, mouse and sway all add to, while `kick_` remembers
 * how much of it is recoil still to be taken back. Each frame settles part of the kick, adds the
 * mouse, clamps, then eases the local rotation towards the result.
 */
#include "game/player/camerarotate.h"

#include "game/player/PlayerMath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"

#include <algorithm>
#include <cmath>

void camerarotate::onCreate() {
    onMessage("dorecoil", [this](const engine::MessageArg& arg) { dorecoil(engine::messageFloat(arg)); });
}

void camerarotate::onStart() { originalRotation = transform().localRotation(); }

void camerarotate::dorecoil(float recoil) {
    rotationY += recoil * recoilPerUnit;
    kick_ += recoil * recoilPerUnit;
}

float camerarotate::ClampAngle(float angle, float min, float max) { return player_math::clampAngle(angle, min, max); }

void camerarotate::onUpdate() {
    const engine::InputAxes& input = engine().input();
    if (input.getKeyDown(engine::Key::Escape)) stop = !stop;
    if (input.getButton("Aim")) {
        sensitivityY = aimSens;
        idleSway = 0;
    } else {
        sensitivityY = normalSens;
        idleSway = 0.01f;
    }
    // Exponential decay, so the pace does not depend on frame rate: at 0.15 s about 63% of a kick
    // is gone after 0.15 s. The same amount leaves both values, which keeps the mouse's share.
    const float settle =
        recoilSettleSeconds > 0 ? kick_ * (1 - std::exp(-time().deltaTime / recoilSettleSeconds)) : 0.0f;
    rotationY -= settle;
    kick_ -= settle;
    const float pitch = input.getAxis("Mouse Y") * (invertY ? -1.0f : 1.0f);
    const float wanted = rotationY + pitch * sensitivityY * sensitivityScale;
    // Wanting 73 with a limit of 70 cuts 3 off a kick of 5; the 2 left settle the view to 68.
    rotationY = ClampAngle(wanted, minimumY, maximumY);
    // A kick the pitch limit cut off has nothing to settle back from.
    if (rotationY < wanted) kick_ = std::max(0.0f, kick_ - (wanted - rotationY));
    rotationY += std::sin(time().time) * idleSway;
    tRotation = originalRotation * engine::angleAxis(rotationY, engine::Vec3{-1, 0, 0});

    // The clamp stops a long frame from overshooting: with `smoothFactor` 2, t reaches 1 at 0.08
    // s.
    const float t = glm::clamp(time().deltaTime * 25 / smoothFactor, 0.0f, 1.0f);
    const engine::Vec3 blended = engine::toEuler(glm::slerp(transform().localRotation(), tRotation, t));
    const engine::Vec3 current = transform().localEulerAngles();
    transform().setLocalEulerAngles(engine::Vec3{blended.x, current.y, current.z});
}
