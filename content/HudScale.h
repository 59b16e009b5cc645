#pragma once
// Sizes the HUD under its object by the player's HUD scale setting: every
// widget's size, its distance from its anchor and its text grow or shrink
// together, so the layout keeps its shape and its edges at any scale.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <vector>

namespace engine {
class RectTransform;
class Text;
} // namespace engine

namespace content {

class HudScale : public engine::Component {
public:
    float applied() const { return applied_; }
    void apply(float scale);

    void onStart() override;
    void onUpdate() override;

private:
    struct Widget {
        engine::Ref<engine::RectTransform> rect;
        engine::Vec2 position, size;
    };
    struct Label {
        engine::Ref<engine::Text> text;
        int fontSize;
    };
    void record();
    std::vector<Widget> widgets_;
    std::vector<Label> labels_;
    bool recorded_ = false;
    float applied_ = 1;
};

} // namespace content
