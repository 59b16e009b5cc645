/*
 * Runs a shrink-and-grow pulse: Go sets the reduced scale, and onFixedUpdate enlarges it each step
 * until the height recorded in onCreate is reached.
 */
#include "showcase/ButtonAnimation.h"

#include "platform/core/GameObject.h"

void ButtonAnimation::onCreate() {
    const engine::Vec3& scale = transform().localScale();
    initial_size_x = scale.x;
    initial_size_y = scale.y;
    onMessage("Go", [this](const engine::MessageArg&) { Go(); });
}

void ButtonAnimation::Go() {
    GO = true;
    transform().setLocalScale(engine::Vec3{initial_size_x * factor, initial_size_y * factor, 1});
}

void ButtonAnimation::onFixedUpdate() {
    if (!GO) return;
    const engine::Vec3 scale = transform().localScale();
    // With the defaults, 0.5 grows to about 1.006 in five steps, and the sixth restores the exact
    // size.
    if (scale.y >= initial_size_y) {
        // Growth overshoots a little; the resting size is the one it was made with.
        transform().setLocalScale(engine::Vec3{initial_size_x, initial_size_y, 1});
        GO = false;
        return;
    }
    transform().setLocalScale(engine::Vec3{scale.x * speed, scale.y * speed, 1});
}
