#include "platform/controls/TouchControlsFit.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace engine {
namespace {

// Places are tried on a grid this fine, in canvas units.
constexpr float step = 4;

ScreenRect grown(const ScreenRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }
ScreenRect moved(const ScreenRect& r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

bool within(const ScreenRect& inner, const ScreenRect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.max().x <= outer.max().x && inner.max().y <= outer.max().y;
}

// The shortest move on the grid that puts `at` inside `room`, clear of all
// of `taken`, with its centre within `reach` of `corner`; none if no place is.
// Rings of the grid are searched outwards, and a ring can only hold moves
// at least as long as its distance, so the search stops once that passes the
// best move found.
std::optional<Vec2> nearestFreeMove(const ScreenRect& at, const ScreenRect& room, const std::vector<ScreenRect>& taken,
                                    Vec2 corner, float reach) {
    std::optional<Vec2> best;
    float bestLength = std::numeric_limits<float>::infinity();
    const auto consider = [&](int i, int j) {
        const Vec2 move{static_cast<float>(i) * step, static_cast<float>(j) * step};
        const float length = glm::length(move);
        if (length >= bestLength) return;
        const ScreenRect r = moved(at, move);
        if (!within(r, room) || glm::length(r.center() - corner) > reach) return;
        if (std::any_of(taken.begin(), taken.end(), [&](const ScreenRect& t) { return overlap(r, t); })) return;
        best = move, bestLength = length;
    };
    const int rings = static_cast<int>(std::max(room.width, room.height) / step) + 1;
    for (int k = 0; k <= rings && static_cast<float>(k) * step < bestLength; ++k) {
        if (k == 0) consider(0, 0);
        for (int t = -k; t <= k && k > 0; ++t) consider(t, -k), consider(t, k);
        for (int t = -k + 1; t < k; ++t) consider(-k, t), consider(k, t);
    }
    return best;
}

} // namespace

// Looked at every frame, so it allocates nothing while nothing moves.
void TouchControlsFit::onLateUpdate() {
    readoutsNow_.clear();
    if (readouts) readouts(readoutsNow_);
    const Vec2 screen = engine().screenSize();
    if (recorded_ && screen == fittedScreen_ && readoutsNow_ == fittedReadouts_) return;
    fit(readoutsNow_);
    fittedScreen_ = screen;
    std::swap(fittedReadouts_, readoutsNow_);
}

void TouchControlsFit::fit(const std::vector<ScreenRect>& readoutPixels) {
    if (!recorded_) {
        for (Transform* child : transform().children())
            if (auto* rect = child->gameObject().getComponent<RectTransform>();
                rect && rect->anchorMin == rect->anchorMax)
                controls_.push_back({*rect, rect->anchoredPosition});
        recorded_ = true;
    }
    const Canvas* canvas = Canvas::rootOf(gameObject());
    const float scale = canvas ? canvas->scaleFactor() : 1;
    const ScreenRect area = RectTransform::layoutRectOf(gameObject());
    const ScreenRect room = grown(area, -gap);
    // A thumb held at a bottom corner sweeps about the height of a phone on
    // its side, and no further than its own half of the screen.
    const float reach = std::min(area.height, area.width / 2);

    std::vector<ScreenRect> taken;
    for (const ScreenRect& r : readoutPixels)
        taken.push_back(grown({r.x / scale, r.y / scale, r.width / scale, r.height / scale}, gap));
    for (Control& c : controls_) {
        if (!c.rect) continue;
        c.rect->anchoredPosition = c.designed;
        const ScreenRect at = c.rect->rectIn(area);
        const Vec2 corner{c.rect->anchorMin.x < 0.5f ? area.x : area.max().x, area.max().y};
        const Vec2 move = nearestFreeMove(at, room, taken, corner, reach).value_or(Vec2{0});
        c.rect->anchoredPosition += move;
        taken.push_back(grown(moved(at, move), gap));
    }
}

} // namespace engine
