/*
 * Places each active child by its running index, filling a row before starting the next.
 */
#include "platform/ui/GridLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void GridLayout::arrange() {
    const int perRow = std::max(columns, 1);
    int index = 0;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* rect = child->gameObject().getComponent<RectTransform>();
        // Skipped children do not advance the index, so they leave no hole.
        if (!rect) continue;
        const int column = index % perRow, row = index / perRow;
        const Vec2 topLeft{static_cast<float>(column) * (cellSize.x + spacing.x),
                           static_cast<float>(row) * (cellSize.y + spacing.y)};
        // The position is the cell's centre: with the defaults, index 5 lands at (160, 160).
        rect->place({0, 0}, topLeft + cellSize * 0.5f, cellSize);
        ++index;
    }
}

} // namespace engine
