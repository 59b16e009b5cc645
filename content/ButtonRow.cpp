#include "content/ButtonRow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace content {

void ButtonRow::arrange() {
    // Two passes over the children instead of a list, since this runs every
    // frame a panel is up: the row's width, then each place in it.
    const auto shownRect = [](engine::Transform* child) -> engine::RectTransform* {
        if (!child->gameObject().activeSelf()) return nullptr;
        return child->gameObject().getComponent<engine::RectTransform>();
    };
    float width = 0;
    bool first = true;
    for (engine::Transform* child : transform().children()) {
        if (engine::RectTransform* rect = shownRect(child)) {
            width += rect->sizeDelta.x + (first ? 0 : spacing);
            first = false;
        }
    }
    float left = -width / 2;
    for (engine::Transform* child : transform().children()) {
        if (engine::RectTransform* rect = shownRect(child)) {
            rect->place({0.5f, 0.5f}, {left + rect->sizeDelta.x / 2, 0}, rect->sizeDelta);
            left += rect->sizeDelta.x + spacing;
        }
    }
}

} // namespace content
