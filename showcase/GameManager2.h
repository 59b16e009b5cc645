#pragma once
// The effects showcase: a list of effect templates, one of them current. A
// 3D label shows "[n] name" of the current one (n counted from 1); a click
// on the background plays it there, space plays it at the origin; the
// on-screen arrows, "z"/"left" and "x"/"right" step through the list, wrapping
// at both ends, and give their arrow its press pulse ("Go"). A click on the
// instructions panel takes it away.
//
// The scene names its clickable objects "BG", "UI-arrow-left",
// "UI-arrow-right" and "Instructions"; each has a collider, and a click
// takes the one nearest the camera under the pointer.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Ray.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class TextMesh3D;
}

class GameManager2 : public engine::Component {
public:
    static constexpr const char* background = "BG";
    static constexpr const char* arrowLeft = "UI-arrow-left";
    static constexpr const char* arrowRight = "UI-arrow-right";
    static constexpr const char* instructions = "Instructions";

    engine::Ref<engine::TextMesh3D> text_fx_name;
    std::vector<std::string> fx_prefabs; // names of effect templates, in browsing order
    int index_fx = 0;

    // "[index_fx + 1] name of the current template".
    std::string label() const;
    void next();
    void previous();

    void onStart() override;
    void onUpdate() override;

private:
    void clicked(const engine::Vec2& screenPoint);
    void stepWith(const char* arrowName, int direction);
    void play(const engine::Vec3& at);
    void showLabel();

    engine::Ray ray;
    std::optional<engine::RaycastHit> ray_cast_hit; // its pointers hold for the frame of the click only
};
