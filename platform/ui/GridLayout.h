#pragma once
// Lays out the children of its object in rows of equal cells, left to right
// and top to bottom, in sibling order, inside its own rectangle. Children
// added at run time (a list of icons built from a save file) take their
// places on the next late update, before the frame is drawn.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class GridLayout : public Component {
public:
    Vec2 cellSize{100, 100}; // canvas units
    Vec2 spacing{10, 10};
    int columns = 4; // at least 1

    // Places every active child with a RectTransform now.
    void arrange();
    void onLateUpdate() override { arrange(); }
};

} // namespace engine
