/*
 * Samples a pose track by finding the two keys around a time and blending between them.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

Pose samplePose(const std::vector<PoseKey>& keys, float t) {
    if (keys.empty()) return {};
    auto toPose = [](const PoseKey& k) { return Pose{k.localPosition, fromEuler(k.localEulerAngles)}; };
    if (t <= keys.front().time) return toPose(keys.front());
    if (t >= keys.back().time) return toPose(keys.back());
    // Keys at 0, 1 and 3 with t = 1.5 give the key at 3 here, so f is 0.25. The end checks above
    // leave a key on both sides.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float time, const PoseKey& k) { return time < k.time; });
    const PoseKey& b = *next;
    const PoseKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0 ? (t - a.time) / span : 1.0f;
    return {glm::mix(a.localPosition, b.localPosition, f),
            glm::slerp(fromEuler(a.localEulerAngles), fromEuler(b.localEulerAngles), f)};
}

} // namespace engine
