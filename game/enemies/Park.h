#pragma once
// Colours its sprite when its object is reported as parked.

#include "platform/core/CallbackList.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Color.h"

namespace engine {
class SpriteRenderer;
}

class Park : public engine::Component {
public:
    engine::Color colorParked{1, 1, 1, 1};
    engine::CallbackList OnParked; // for scene data; nothing raises it

    void Parked();

    void onStart() override;

private:
    // The sprite whose own material copy is tinted; held by Ref, since the
    // material lives and dies with its renderer.
    engine::Ref<engine::SpriteRenderer> mat;
};
