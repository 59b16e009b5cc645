#pragma once
// Moves its object along a path at `speed` units per second of game time
// (so it pauses with the time scale): through `points` (world positions) or,
// when `path` is set, through the children of that object in order, read
// every frame so a moving path carries the follower along. With `loop` it
// goes round for ever, otherwise it stops at the last point. With
// `faceDirection` the object turns to face its way (at once, or at
// `turnSpeed` degrees a second).
//
// stop() halts it where it is (an aircraft shot down leaves its path);
// play() carries on from there. Removing the component is the same as
// stopping it for good.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <vector>

namespace engine {

class WaypointFollower : public Component {
public:
    std::vector<Vec3> points;
    Ref<GameObject> path;
    float speed = 10;
    bool loop = true;
    bool faceDirection = true;
    float turnSpeed = 0; // degrees a second; 0 faces the way at once
    bool playOnStart = true;

    void play();
    void stop();
    bool isMoving() const { return moving_; }
    // Reached the last point of a path that does not loop.
    bool finished() const { return finished_; }
    // The point it is heading for.
    std::size_t targetIndex() const { return target_; }
    // Heads for that point next (clamped into the path).
    void setTargetIndex(std::size_t index);
    std::size_t pointCount() const;
    Vec3 point(std::size_t index) const;

    // Raised with the index of each point as it is reached, then once at
    // the end of a path that does not loop.
    Event<std::size_t>& reachedPoint() { return reachedPoint_; }
    Event<>& reachedEnd() { return reachedEnd_; }

    void onStart() override;
    void onUpdate() override;

private:
    void face(const Vec3& direction, float dt);

    bool moving_ = false;
    bool finished_ = false;
    std::size_t target_ = 0;
    Event<std::size_t> reachedPoint_;
    Event<> reachedEnd_;
};

} // namespace engine
