/*
 * Polls input once a frame and turns it into one of two results: a new index_fx followed by a
 * rewritten label, or a template instantiated at a point. next() and previous() change the index
 * alone, so their callers run showLabel() afterwards. The index is public, so label() and play()
 * each check its range before using it as a subscript.
 */
#include "showcase/GameManager2.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh3D.h"

// An index outside the list gives the number alone: an empty list at index 0 reads "[1]".
std::string GameManager2::label() const {
    const int count = static_cast<int>(fx_prefabs.size());
    if (index_fx < 0 || index_fx >= count) return "[" + std::to_string(index_fx + 1) + "]";
    return "[" + std::to_string(index_fx + 1) + "] " + fx_prefabs[static_cast<std::size_t>(index_fx)];
}

void GameManager2::next() {
    if (fx_prefabs.empty()) return;
    index_fx = index_fx + 1 >= static_cast<int>(fx_prefabs.size()) ? 0 : index_fx + 1;
}

void GameManager2::previous() {
    if (fx_prefabs.empty()) return;
    // The size becomes an int before 1 is taken off; with three templates, index 0 goes to 2.
    index_fx = index_fx - 1 < 0 ? static_cast<int>(fx_prefabs.size()) - 1 : index_fx - 1;
}

void GameManager2::showLabel() {
    if (text_fx_name) text_fx_name->text = label();
}

void GameManager2::onStart() {
    if (fx_prefabs.empty()) engine::Log::error("GameManager2: no effect templates to show");
    showLabel();
}

void GameManager2::onUpdate() {
    const engine::InputState& raw = engine().input().raw();
    // A touch screen does not click as a mouse, so a tap is looked for too.
    if (raw.pointerDown(engine::PointerButton::Left)) {
        // A mouse press hides the touches of that frame, so a tap reported both ways acts once.
        clicked(raw.pointerPosition);
    } else {
        for (const engine::Touch& touch : raw.touches)
            if (touch.began) {
                clicked(touch.position);
                // Two fingers landing in the same frame count as one click.
                break;
            }
    }
    const engine::InputAxes& input = engine().input();
    // Both keys of a pair in one frame make a single step, but the two pairs are checked apart, so
    // "z" with "x" steps back and then forward.
    if (input.getKeyDown("z") || input.getKeyDown("left")) stepWith(arrowLeft, -1);
    if (input.getKeyDown("x") || input.getKeyDown("right")) stepWith(arrowRight, +1);
    if (input.getKeyDown("space")) play(engine::Vec3{0});
}

void GameManager2::clicked(const engine::Vec2& screenPoint) {
    engine::Camera* camera = engine::Camera::main(engine());
    if (!camera) return;
    ray = camera->screenPointToRay(screenPoint);
    // A point query in the picture plane: straight into the scene from the
    // pointer's (x, y), so the piece drawn in front wins over the background.
    ray_cast_hit = engine().system<engine::PhysicsWorld>().raycast(ray.origin, engine::Vec3{0, 0, 1},
                                                                   std::numeric_limits<float>::infinity(),
                                                                   engine::allLayers, engine::QueryTriggers::Collide);
    if (!ray_cast_hit || !ray_cast_hit->gameObject) return;
    engine::GameObject& hit = *ray_cast_hit->gameObject;
    const std::string& name = hit.name();
    if (name == background) {
        play(engine::Vec3{ray.origin.x, ray.origin.y, 0});
    } else if (name == arrowRight) {
        hit.sendMessage("Go");
        next();
        showLabel();
    } else if (name == arrowLeft) {
        hit.sendMessage("Go");
        previous();
        showLabel();
    } else if (name == instructions) {
        engine().destroy(hit);
    }
}

// A missing arrow costs only the pulse; the index and the label still move.
void GameManager2::stepWith(const char* arrowName, int direction) {
    if (engine::GameObject* arrow = engine().find(arrowName)) arrow->sendMessage("Go");
    else engine::Log::error("GameManager2: no '{}' to pulse", arrowName);
    if (direction > 0) next();
    else previous();
    showLabel();
}

void GameManager2::play(const engine::Vec3& at) {
    // An empty list ends here too, since no index is below a size of 0.
    if (index_fx < 0 || index_fx >= static_cast<int>(fx_prefabs.size())) return;
    engine().instantiate(fx_prefabs[static_cast<std::size_t>(index_fx)], at, engine::identityRotation());
}
