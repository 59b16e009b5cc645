#pragma once
// A named animation: its length in seconds at speed 1, how it wraps, and an
// optional pose track for the animated object (local position and Euler
// angles, interpolated linearly between keys; an empty track animates
// nothing and only the timing counts). Clips are shared, immutable data.

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class WrapMode { Once, Loop };

struct PoseKey {
    float time = 0;
    Vec3 localPosition{0};
    Vec3 localEulerAngles{0};
};

struct Pose {
    Vec3 position{0};
    Quat rotation = identityRotation();
};

// The pose at `t` seconds along `keys` (sorted by time): positions are
// interpolated linearly and rotations along the shorter arc; before the first
// key and after the last the end keys hold. Identity for no keys.
Pose samplePose(const std::vector<PoseKey>& keys, float t);

struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<PoseKey> pose; // sorted by time
};

} // namespace engine
