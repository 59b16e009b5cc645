#include "content/ButtonRow.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

#include <vector>

namespace content {

void ButtonRow::arrange() {
    std::vector<engine::RectTransform*> shown;
    float width = 0;
    for (engine::Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        auto* rect = child->gameObject().getComponent<engine::RectTransform>();
        if (!rect) continue;
        width += rect->sizeDelta.x + (shown.empty() ? 0 : spacing);
        shown.push_back(rect);
    }
    float left = -width / 2;
    for (engine::RectTransform* rect : shown) {
        rect->place({0.5f, 0.5f}, {left + rect->sizeDelta.x / 2, 0}, rect->sizeDelta);
        left += rect->sizeDelta.x + spacing;
    }
}

} // namespace content
