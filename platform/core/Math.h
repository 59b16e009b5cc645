#pragma once
// Vector maths for the whole game, on glm. Y is up, Z forward, X right
// (left-handed); angles are degrees at every public interface and Euler
// angles apply Z, then X, then Y.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace axis {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 up{0, 1, 0};
inline constexpr Vec3 forward{0, 0, 1};
} // namespace axis

inline Quat identityRotation() { return Quat{1, 0, 0, 0}; }

// Rotation of `degrees` about `axisDir`; a positive angle about Y turns forward
// towards right, a positive angle about X turns forward towards down.
inline Quat angleAxis(float degrees, const Vec3& axisDir) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axisDir));
}

// Z first, then X, then Y: q = Ry * Rx * Rz.
inline Quat fromEuler(const Vec3& degrees) {
    return angleAxis(degrees.y, axis::up) * angleAxis(degrees.x, axis::right) * angleAxis(degrees.z, axis::forward);
}

// Euler angles in [0, 360), the inverse of fromEuler.
Vec3 toEuler(const Quat& q);

// A rotation whose forward is `forwardDir` and whose up is as close to `upDir` as it can be.
Quat lookRotation(const Vec3& forwardDir, const Vec3& upDir = axis::up);

// Angle wrapped into (-180, 180].
float wrapAngle(float degrees);

float moveTowards(float current, float target, float maxDelta);

} // namespace engine
