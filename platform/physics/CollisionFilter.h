#pragma once
// Broad-phase filtering, as Bullet's collision groups and masks: a collider
// is in one or more groups (`Collider::collisionGroup`) and names the groups
// it meets (`Collider::collisionMask`); two colliders meet only when each
// one's group is in the other's mask. Bullet never makes a pair filtered
// here, so a wide trigger that cares about one collider costs nothing for
// all the others it overlaps (the layer matrix, checked on every pair that
// was made, does not save that). Scene queries ignore groups.

#include <cstdint>

namespace engine {

using CollisionGroups = std::uint32_t;

inline constexpr CollisionGroups defaultCollisionGroup = 1;
inline constexpr CollisionGroups allCollisionGroups = 0xffffffffu;

constexpr bool groupsMeet(CollisionGroups groupA, CollisionGroups maskA, CollisionGroups groupB,
                          CollisionGroups maskB) {
    return (groupA & maskB) != 0 && (groupB & maskA) != 0;
}

} // namespace engine
