/*
 * Builds the touch controls as a small object tree: a root stretched over the parent, then the
 * look area, the stick with its knob, and the labelled buttons. The order of creation matters
 * twice, for drawing and presses, and for TouchControlsFit, which gives earlier controls their
 * place first.
 */
#include "platform/controls/TouchControlsBuilder.h"

#include "platform/core/Engine.h"
#include "platform/controls/TouchButton.h"
#include "platform/controls/TouchControlsFit.h"
#include "platform/controls/TouchPad.h"
#include "platform/controls/TouchStick.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine {

std::vector<TouchButtonPlacement> TouchControlsLayout::defaultButtons() {
    // Two rows in the right thumb's corner, fire largest and nearest it,
    // compact enough to stay right of the HUD's middle; run above the stick.
    return {
        {"Fire1", "FIRE", {1, 1}, {-130, -125}, 170},  {"Aim", "AIM", {1, 1}, {-284, -85}, 110},
        {"Jump", "JUMP", {1, 1}, {-110, -275}, 100},   {"Crouch", "CROUCH", {1, 1}, {-230, -275}, 100},
        {"Reload", "RELOAD", {1, 1}, {-397, -75}, 90}, {"Fire2", "RUN", {0, 1}, {190, -480}, 90},
        {"Melee", "MELEE", {1, 1}, {-350, -275}, 90},  {"ThrowGrenade", "GRENADE", {1, 1}, {-500, -75}, 90},
    };
}

namespace {

// Makes a tinted image of fixed size at a single anchor point, the kind of child TouchControlsFit
// treats as a control when it sits directly under the root.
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
    // Can be added before the controls exist, because it records the root's children only at its
    // first late update.
    root.addComponent<TouchControlsFit>();

    // First, so everything else draws over it and takes presses before it.
    if (layout.lookArea) {
        GameObject& look = engine.createObject("LookArea", &root.transform());
        auto& area = look.addComponent<RectTransform>();
        // Spans the right half at full height, with a zero sizeDelta adding nothing to it. The
        // unequal anchors also keep TouchControlsFit from moving it.
        area.setAnchors({0.5f, 0}, {1, 1});
        area.sizeDelta = {0, 0};
        look.addComponent<Image>().color = Color::clear(); // felt, not seen
        look.addComponent<TouchPad>();
    }

    // The default radius of 110 gives a stick 220 across and a knob of 88.
    const float d = layout.stickRadius * 2;
    GameObject& stickObject = box(engine, "Stick", root.transform(), {0, 1}, layout.stickCentre, {d, d}, layout.tint);
    auto& stick = stickObject.addComponent<TouchStick>();
    stick.radius = layout.stickRadius;
    GameObject& knob =
        box(engine, "Knob", stickObject.transform(), {0.5f, 0.5f}, {0, 0}, {d * 0.4f, d * 0.4f}, layout.tint);
    // The knob covers the middle of the stick; as no raycast target it lets a press there reach
    // the stick's own image.
    knob.getComponent<Image>()->raycastTarget = false;
    stick.knob = knob.getComponent<RectTransform>();

    // When two buttons compete for room, the later entry is the one that moves.
    for (const auto& b : layout.buttons) {
        GameObject& o =
            box(engine, b.buttonName.c_str(), root.transform(), b.anchor, b.position, {b.size, b.size}, layout.tint);
        o.addComponent<TouchButton>().buttonName = b.buttonName;
        GameObject& label = engine.createObject("Label", &o.transform());
        label.addComponent<RectTransform>().stretchToParent();
        // A fifth of the button, smaller for a long word so it stays on one line.
        const float fontSize =
            std::min(b.size * 0.2f, b.size * 1.3f / static_cast<float>(std::max<std::size_t>(b.label.size(), 1)));
        // The cast drops the fraction: GRENADE at size 90 gets the smaller of 18 and 117 / 7 =
        // 16.7, so 16.
        auto& text = label.addComponent<Text>(b.label, static_cast<int>(fontSize));
        text.alignment = TextAnchor::MiddleCenter;
        text.bold = true;
    }
    return root;
}

} // namespace engine
