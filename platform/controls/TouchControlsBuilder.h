#pragma once
// Builds the on-screen controls of the phone version under a UI parent: the
// movement stick at the bottom left, a look area over the right half, and a
// labelled button per entry (each pressing the virtual button of its name).
// Scene builders call it for the gameplay HUD and may pass their own layout.
// Positions are canvas units from the entry's anchor (0,0 top left; 1,1
// bottom right), to the button's centre: where each control sits while that
// place is free (see TouchControlsFit, on the root, for the readouts to
// keep clear of).

#include "platform/core/Math.h"
#include "platform/render/Color.h"

#include <string>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Transform;

struct TouchButtonPlacement {
    std::string buttonName;
    std::string label;
    Vec2 anchor{1, 1};
    Vec2 position{0, 0};
    float size = 110;
};

struct TouchControlsLayout {
    // From the bottom-left corner; high enough to leave the corner below it
    // to the HUD's weapon and ammunition readouts.
    Vec2 stickCentre{190, -300};
    float stickRadius = 110;
    bool lookArea = true;
    Color tint{1, 1, 1, 0.35f};
    std::vector<TouchButtonPlacement> buttons = defaultButtons();

    static std::vector<TouchButtonPlacement> defaultButtons();
};

// The root of the controls ("TouchControls"), laid out over all of `parent`.
GameObject& buildTouchControls(Engine& engine, Transform& parent, const TouchControlsLayout& layout = {});

} // namespace engine
