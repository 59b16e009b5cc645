#include "platform/controls/TouchControlsBuilder.h"

#include "platform/core/Engine.h"
#include "platform/controls/TouchButton.h"
#include "platform/controls/TouchPad.h"
#include "platform/controls/TouchStick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine {

std::vector<TouchButtonPlacement> TouchControlsLayout::defaultButtons() {
    // The thumb's arc at the bottom right: fire largest and nearest the corner.
    return {
        {"Fire1", "FIRE", {1, 1}, {-150, -170}, 170},
        {"Aim", "AIM", {1, 1}, {-330, -110}, 110},
        {"Jump", "JUMP", {1, 1}, {-110, -320}, 100},
        {"Crouch", "CROUCH", {1, 1}, {-290, -300}, 100},
        {"Reload", "RELOAD", {1, 1}, {-440, -250}, 90},
        {"Fire2", "RUN", {0, 1}, {190, -480}, 90},
        // In the reload button's row, further from the thumb: clear of the
        // cash and guided readouts above and of the jump and crouch buttons,
        // however little height a wide screen leaves.
        {"Melee", "MELEE", {1, 1}, {-560, -250}, 90},
        {"ThrowGrenade", "GRENADE", {1, 1}, {-680, -250}, 90},
    };
}

namespace {

GameObject& box(Engine& engine, const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size,
                Color tint) {
    GameObject& o = engine.createObject(name, &parent);
    o.addComponent<RectTransform>().place(anchor, position, size);
    o.addComponent<Image>().color = tint;
    return o;
}

} // namespace

GameObject& buildTouchControls(Engine& engine, Transform& parent, const TouchControlsLayout& layout) {
    GameObject& root = engine.createObject("TouchControls", &parent);
    root.addComponent<RectTransform>().stretchToParent();

    // First, so everything else draws over it and takes presses before it.
    if (layout.lookArea) {
        GameObject& look = engine.createObject("LookArea", &root.transform());
        auto& area = look.addComponent<RectTransform>();
        area.setAnchors({0.5f, 0}, {1, 1});
        area.sizeDelta = {0, 0};
        look.addComponent<Image>().color = Color::clear(); // felt, not seen
        look.addComponent<TouchPad>();
    }

    const float d = layout.stickRadius * 2;
    GameObject& stickObject = box(engine, "Stick", root.transform(), {0, 1}, layout.stickCentre, {d, d}, layout.tint);
    auto& stick = stickObject.addComponent<TouchStick>();
    stick.radius = layout.stickRadius;
    GameObject& knob =
        box(engine, "Knob", stickObject.transform(), {0.5f, 0.5f}, {0, 0}, {d * 0.4f, d * 0.4f}, layout.tint);
    knob.getComponent<Image>()->raycastTarget = false;
    stick.knob = knob.getComponent<RectTransform>();

    for (const auto& b : layout.buttons) {
        GameObject& o =
            box(engine, b.buttonName.c_str(), root.transform(), b.anchor, b.position, {b.size, b.size}, layout.tint);
        o.addComponent<TouchButton>().buttonName = b.buttonName;
        GameObject& label = engine.createObject("Label", &o.transform());
        label.addComponent<RectTransform>().stretchToParent();
        // A fifth of the button, smaller for a long word so it stays on one line.
        const float fontSize =
            std::min(b.size * 0.2f, b.size * 1.3f / static_cast<float>(std::max<std::size_t>(b.label.size(), 1)));
        auto& text = label.addComponent<Text>(b.label, static_cast<int>(fontSize));
        text.alignment = TextAnchor::MiddleCenter;
        text.bold = true;
    }
    return root;
}

} // namespace engine
