/*
 * Turns a component's position and rotation into view and projection matrices, and converts
 * between pixels and world positions both ways. worldToScreenPoint goes through the matrices,
 * while screenPointToRay works straight from the field of view or orthographic size, and
 * screenToWorldPoint follows that ray. A change to the projection must therefore be made on both
 * paths, or picking and drawing stop agreeing.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/render/RenderWorld.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::main(Engine& engine) {
    auto* world = engine.findSystem<RenderWorld>();
    return world ? world->mainCamera() : nullptr;
}

void Camera::onEnable() { engine().system<RenderWorld>().add(*this); }

void Camera::onDisable() {
    if (auto* world = engine().findSystem<RenderWorld>()) world->remove(*this);
}

Mat4 Camera::viewMatrix() const {
    // The camera looks along its own forward (+Z): view space is the camera's
    // local frame without scale.
    const Mat4 world = glm::translate(Mat4{1}, transform().position()) * glm::mat4_cast(transform().rotation());
    return glm::inverse(world);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    if (orthographic) {
        // Half-height 5 at aspect 2 gives half-width 10, a view 20 units by 10.
        const float h = orthographicSize, w = orthographicSize * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

namespace {
// A minimised window reports a zero size; keep the maths finite.
float aspectOf(const Vec2& size) { return size.x > 0 && size.y > 0 ? size.x / size.y : 1.0f; }
} // namespace

Mat4 Camera::projectionMatrix() const { return projectionMatrix(aspectOf(engine().screenSize())); }

Ray Camera::screenPointToRay(const Vec2& screenPoint) const {
    return screenPointToRay(screenPoint, engine().screenSize());
}

Ray Camera::screenPointToRay(const Vec2& p, const Vec2& screenSize) const {
    const float w = screenSize.x > 0 ? screenSize.x : 1, h = screenSize.y > 0 ? screenSize.y : 1;
    // Pixels become -1 to 1 with y turned upward: (600, 150) on an 800 by 600 screen gives (0.5,
    // 0.5).
    const float nx = 2 * p.x / w - 1, ny = 1 - 2 * p.y / h;
    const float aspect = w / h;
    const Quat rot = transform().rotation();
    const Vec3 pos = transform().position();
    if (orthographic) {
        const Vec3 local{nx * orthographicSize * aspect, ny * orthographicSize, nearClipPlane};
        return {pos + rot * local, glm::normalize(rot * axis::forward)};
    }
    const float t = std::tan(glm::radians(fieldOfView) * 0.5f);
    const Vec3 local{nx * t * aspect, ny * t, 1};
    const Vec3 dir = glm::normalize(rot * local);
    // Scaling a point of depth 1 by the near distance starts the ray on the near plane, not at the
    // eye.
    return {pos + rot * (local * nearClipPlane), dir};
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec2 size = engine().screenSize();
    const Vec4 view = viewMatrix() * Vec4{world, 1};
    const Vec4 clip = projectionMatrix(aspectOf(size)) * view;
    // In perspective w is the view depth, negative behind the camera, where x and y come out
    // mirrored; callers tell by the returned z.
    const float wClip = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    const Vec2 ndc{clip.x / wClip, clip.y / wClip};
    return {(ndc.x + 1) * 0.5f * size.x, (1 - ndc.y) * 0.5f * size.y, view.z};
}

Vec3 Camera::screenToWorldPoint(const Vec3& screen) const {
    const Ray ray = screenPointToRay({screen.x, screen.y});
    // Distance along the ray at which the view-space depth equals screen.z.
    const float cosAngle = glm::dot(ray.direction, transform().forward());
    // Depth counts from the camera, so the orthographic origin is moved back off the near plane.
    const Vec3 start = orthographic ? ray.origin - transform().forward() * nearClipPlane : transform().position();
    return start + ray.direction * (screen.z / (cosAngle > 1e-6f ? cosAngle : 1e-6f));
}

} // namespace engine
