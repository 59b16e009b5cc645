#pragma once
// A half-line in world space: where a screen point looks, or where a shot goes.

#include "platform/core/Math.h"

namespace engine {

struct Ray {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1}; // unit length

    Vec3 getPoint(float distance) const { return origin + direction * distance; }
};

} // namespace engine
