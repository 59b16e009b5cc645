/*
 * Each update turns speed and frame time into a distance budget and spends it walking from point
 * to point, so a fast follower can pass several points in one frame. The target index and the
 * moving and finished flags carry the walk between frames. Listeners are called in the middle of
 * the walk and may stop, retarget or disable the follower, so the loop looks at its state again
 * after each point.
 */
#include "platform/anim/WaypointFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::size_t WaypointFollower::pointCount() const {
    if (const GameObject* p = path.get()) return p->transform().childCount();
    return points.size();
}

Vec3 WaypointFollower::point(std::size_t index) const {
    if (const GameObject* p = path.get()) return p->transform().child(index).position();
    return points.at(index);
}

void WaypointFollower::setTargetIndex(std::size_t index) {
    const std::size_t n = pointCount();
    target_ = n == 0 ? 0 : std::min(index, n - 1);
    finished_ = false;
}

void WaypointFollower::play() {
    if (finished_) target_ = 0; // a finished path starts over
    finished_ = false;
    moving_ = true;
}

void WaypointFollower::stop() { moving_ = false; }

void WaypointFollower::onStart() {
    if (playOnStart) play();
}

void WaypointFollower::onUpdate() {
    if (!moving_ || speed <= 0) return;
    const std::size_t n = pointCount();
    if (n == 0) return;
    if (target_ >= n) target_ = 0; // the path lost points meanwhile

    Transform& self = transform();
    const float dt = time().deltaTime;
    float budget = speed * dt;
    Vec3 position = self.position();
    const Vec3 start = position;
    // At most two rounds a frame: points lying on top of each other must not
    // spin this loop for ever.
    for (std::size_t step = 0; step < 2 * n + 1 && budget > 0 && moving_; ++step) {
        const Vec3 goal = point(target_);
        const Vec3 toGoal = goal - position;
        const float distance = glm::length(toGoal);
        if (distance > budget) {
            // With a budget of 1 and points 0.4 and 2 away in turn, the first round leaves 0.6 and
            // this line spends it toward the second point.
            position += toGoal / distance * budget;
            budget = 0;
            break;
        }
        position = goal;
        budget -= distance;
        // Kept because target_ moves on before the listeners are told which point was reached.
        const std::size_t reached = target_;
        if (reached + 1 < n) target_ = reached + 1;
        else if (loop) target_ = 0;
        else {
            moving_ = false;
            finished_ = true;
        }
        self.setPosition(position);
        reachedPoint_.invoke(reached);
        if (finished_) reachedEnd_.invoke();
        if (!isActiveAndEnabled()) return; // a listener removed or hid it
    }
    self.setPosition(position);
    if (faceDirection) face(position - start, dt);
}

void WaypointFollower::face(const Vec3& direction, float dt) {
    if (glm::length(direction) < 1e-6f) return;
    Transform& self = transform();
    const Quat wanted = lookRotation(direction);
    if (turnSpeed <= 0) {
        self.setRotation(wanted);
        return;
    }
    const Quat current = self.rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain.
    const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, wanted)));
    const float angle = glm::degrees(2 * std::acos(cosHalf));
    if (angle < 1e-3f) return;
    // At 90 degrees a second, a 0.1 s frame covers 9 of a remaining 45 degrees, so t is 0.2.
    const float t = std::min(1.0f, turnSpeed * dt / angle);
    self.setRotation(glm::slerp(current, wanted, t));
}

} // namespace engine
