#pragma once
// Vertical look on the recoil camera: pitch from "Mouse Y" clamped to
// [minimumY, maximumY], a slow idle sway, and the recoil kick of shots and
// hits (dorecoil). A kick raises the view at once by the full amount and
// then settles back (`recoilSettleSeconds`), so a burst shakes the view
// without walking it off the target; what the mouse did meanwhile stays.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class camerarotate : public engine::Component {
public:
    float sensitivityY = 6;
    float minimumY = -70;
    float maximumY = 70;
    float rotationY = 0; // degrees, up positive
    float aimSens = 2;
    float normalSens = 6;
    float sensitivityScale = 1; // the player's look sensitivity setting
    bool invertY = false;       // the player's invert-Y setting
    float smooth = 0.5f;
    bool stop = false;
    float offsetY = 0, totalOffsetY = 0, resetDelay = 0, maxKickback = 0;
    float resetSpeed = 1;
    float smoothFactor = 2;
    engine::Quat tRotation = engine::identityRotation();
    float idleSway = 0.01f;
    float recoilSettleSeconds = 0.15f; // how fast a kick settles back; 0 leaves the view where kicks put it
    engine::Quat originalRotation = engine::identityRotation();

    // A kick is the same at any frame rate: the amount one call gave at the
    // 60 frames per second the kick was tuned at.
    static constexpr float recoilPerUnit = 20.0f / 60.0f;

    void dorecoil(float recoil);
    static float ClampAngle(float angle, float min, float max);

    void onCreate() override;
    void onStart() override;
    void onUpdate() override;

    // The part of the pitch that is recoil still settling, degrees.
    float recoilLeft() const { return kick_; }

private:
    float kick_ = 0;
};
