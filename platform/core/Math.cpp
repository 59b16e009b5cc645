#include "platform/core/Math.h"

#include <cmath>

namespace engine {

namespace {
float positiveDegrees(float radians) {
    float d = std::fmod(glm::degrees(radians), 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0;
    return d;
}
} // namespace

Vec3 toEuler(const Quat& q) {
    // Rotation matrix of Ry*Rx*Rz; its third column is the rotated forward and
    // its second row's X entry gives the pitch.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinX = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y = 0;
    float z = 0;
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: put the whole turn into Y.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    return {positiveDegrees(x), positiveDegrees(y), positiveDegrees(z)};
}

Quat lookRotation(const Vec3& forwardDir, const Vec3& upDir) {
    if (glm::length(forwardDir) < 1e-6f) return identityRotation();
    const Vec3 f = glm::normalize(forwardDir);
    Vec3 r = glm::cross(upDir, f);
    if (glm::length(r) < 1e-6f) r = glm::cross(axis::forward, f);
    if (glm::length(r) < 1e-6f) r = axis::right;
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3{r, u, f}));
}

float wrapAngle(float degrees) {
    float d = std::fmod(degrees + 180.0f, 360.0f);
    if (d <= 0) d += 360.0f;
    return d - 180.0f;
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

} // namespace engine
