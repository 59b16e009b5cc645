#pragma once
// A view of the scene. Several cameras draw in order of `depth` (the weapon
// camera draws over the world camera, clearing only depth). Turn one on or
// off with setEnabled. Matrices are left-handed: +Z into the screen.

#include "platform/core/Component.h"
#include "platform/render/Color.h"
#include "platform/render/Ray.h"

namespace engine {

enum class CameraClear { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0; // lower draws first
    bool orthographic = false;
    float orthographicSize = 5; // half the view height in world units
    CameraClear clearFlags = CameraClear::SolidColor;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    unsigned cullingMask = ~0u; // bit per object layer

    // The enabled camera on an active object tagged "MainCamera"; failing
    // that, the enabled camera of lowest depth; null when there is none.
    static Camera* main(Engine& engine);

    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 projectionMatrix() const; // at the engine's screen aspect

    // Screen points are pixels with the origin at the top left (as the pointer).
    Ray screenPointToRay(const Vec2& screenPoint) const;
    Ray screenPointToRay(const Vec2& screenPoint, const Vec2& screenSize) const;
    // x, y in pixels from the top left; z the distance in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& world) const;
    // `screen.z` is the distance in front of the camera.
    Vec3 screenToWorldPoint(const Vec3& screen) const;

    void onEnable() override;
    void onDisable() override;
};

} // namespace engine
