#pragma once
// Small helpers shared by the player's components: the look clamp, vector
// moves and blends, and the no-repeat sound picker.

#include "platform/audio/AudioClip.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <memory>
#include <vector>

namespace player_math {

// Wraps once into [-360, 360], then clamps into [min, max].
inline float clampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return glm::clamp(angle, min, max);
}

inline float lerp(float a, float b, float t) { return a + (b - a) * glm::clamp(t, 0.0f, 1.0f); }

// Moves `current` straight towards `target` by at most `maxDelta`.
inline engine::Vec3 moveTowards(const engine::Vec3& current, const engine::Vec3& target, float maxDelta) {
    const engine::Vec3 d = target - current;
    const float distance = glm::length(d);
    if (distance <= maxDelta || distance == 0) return target;
    return current + d / distance * maxDelta;
}

// Component-wise linear blend of two rotations, normalised.
inline engine::Quat nlerp(const engine::Quat& from, engine::Quat to, float t) {
    t = glm::clamp(t, 0.0f, 1.0f);
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(engine::Quat{from.w + (to.w - from.w) * t, from.x + (to.x - from.x) * t,
                                       from.y + (to.y - from.y) * t, from.z + (to.z - from.z) * t});
}

// Picks a clip other than the one played last, which is kept in slot 0: a
// clip from slots 1.. is drawn and swapped into slot 0. With a single clip
// that clip plays every time; with none there is nothing to play (null).
inline std::shared_ptr<engine::AudioClip> pickNoRepeat(std::vector<std::shared_ptr<engine::AudioClip>>& clips,
                                                       engine::Random& random) {
    if (clips.empty()) return nullptr;
    if (clips.size() == 1) return clips[0];
    const int i = random.range(1, static_cast<int>(clips.size()));
    std::shared_ptr<engine::AudioClip> chosen = clips[static_cast<std::size_t>(i)];
    clips[static_cast<std::size_t>(i)] = clips[0];
    clips[0] = chosen;
    return chosen;
}

} // namespace player_math
