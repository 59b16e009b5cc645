#include "content/HudScale.h"

#include "content/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <functional>

namespace content {

void HudScale::record() {
    std::function<void(engine::Transform&)> visit = [&](engine::Transform& t) {
        for (engine::Transform* child : t.children()) {
            if (auto* rect = child->gameObject().getComponent<engine::RectTransform>())
                widgets_.push_back({*rect, rect->anchoredPosition, rect->sizeDelta});
            if (auto* text = child->gameObject().getComponent<engine::Text>())
                labels_.push_back({*text, text->fontSize});
            visit(*child);
        }
    };
    visit(transform());
    recorded_ = true;
}

void HudScale::apply(float scale) {
    if (!recorded_) record();
    for (const Widget& w : widgets_) {
        if (!w.rect) continue;
        w.rect->anchoredPosition = w.position * scale;
        w.rect->sizeDelta = w.size * scale;
    }
    // lround takes the nearest whole size, halves away from zero: 26 at 1.25 is 32.5, stored as
    // 33.
    for (const Label& l : labels_)
        if (l.text) l.text->fontSize = static_cast<int>(std::lround(l.fontSize * scale));
    applied_ = scale;
}

void HudScale::onStart() { apply(Settings::load(engine().prefs()).hudScale); }

void HudScale::onUpdate() {
    const float wanted = Settings::load(engine().prefs()).hudScale;
    if (wanted != applied_) apply(wanted);
}

} // namespace content
