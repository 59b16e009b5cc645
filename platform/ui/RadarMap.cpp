/*
 * Each late update rebuilds a list of blips from the tagged objects around a target, then matches
 * a pool of child images to that list. Positions go from world offsets to map units centred on the
 * target, and from there to the map rectangle with its origin at the top left. The images depend
 * on the list, so the refresh has to come first.
 */
#include "platform/ui/RadarMap.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The placement's forward and right on the ground plane; the world's axes
// when it looks straight up or down.
void groundAxes(const Transform& t, Vec3& forward, Vec3& right) {
    Vec3 f = t.forward();
    f.y = 0;
    // Looking straight down flattens forward to nothing, and normalizing that would give NaNs; the
    // up vector then tells which way the top of the view points.
    if (glm::length(f) < 1e-4f) {
        Vec3 up = t.up();
        up.y = 0;
        f = glm::length(up) < 1e-4f ? axis::forward : up;
    }
    forward = glm::normalize(f);
    // A quarter turn on the ground: forward (0, 0, 1) gives right (1, 0, 0).
    right = Vec3{forward.z, 0, -forward.x};
}

bool belongsTo(const GameObject& object, const Transform& placement) {
    return &object.transform() == &placement || object.transform().isChildOf(placement);
}

} // namespace

void RadarMap::setTarget(Transform* placement) { target_ = placement ? &placement->gameObject() : nullptr; }

Transform* RadarMap::target() const {
    GameObject* object = target_.get();
    return object ? &object->transform() : nullptr;
}

ScreenRect RadarMap::mapRect() const {
    if (auto* layout = gameObject().getComponent<RectTransform>()) return layout->rect();
    if (auto* canvas = gameObject().getComponentInParent<Canvas>()) return canvas->rect();
    const Vec2 screen = engine().screenSize();
    return {0, 0, screen.x, screen.y};
}

void RadarMap::refresh() {
    blips_.clear();
    const Transform* placement = target();
    // Without a live target or a positive range the list stays empty, which also hides the images.
    if (!placement || range <= 0) return;
    const ScreenRect rect = mapRect();
    const Vec2 half = rect.size() * 0.5f;
    // The shorter side sets the scale: a 200x100 map with range 50 gets 1 canvas unit per world
    // unit.
    const float scale = std::min(half.x, half.y) / range; // canvas units per world unit
    Vec3 forward = axis::forward, right = axis::right;
    if (rotateWithTarget) groundAxes(*placement, forward, right);
    const Vec3 centre = placement->position();

    for (const RadarBlipStyle& style : blipStyles) {
        engine().forEachWithTag(style.tag, [&](GameObject& object) {
            if (belongsTo(object, *placement)) return;
            const Vec3 d = object.transform().position() - centre;
            // Map units: x to the right, y up the map.
            Vec2 m{glm::dot(d, right) * scale, glm::dot(d, forward) * scale};
            bool atEdge = false;
            if (round) {
                const float limit = std::min(half.x, half.y);
                // Shortens the offset but keeps its bearing: with a limit of 50, (60, 80) becomes
                // (30, 40).
                if (const float length = glm::length(m); length > limit) m *= limit / length, atEdge = true;
            } else if (std::abs(m.x) > half.x || std::abs(m.y) > half.y) {
                m = glm::clamp(m, -half, half);
                atEdge = true;
            }
            if (atEdge && !showOutOfRange) return;
            // The y is subtracted because the rectangle's y grows downwards while the map's grows
            // upwards.
            blips_.push_back({&object, style.tag, Vec2{half.x + m.x, half.y - m.y}, atEdge});
        });
    }
}

void RadarMap::onLateUpdate() {
    refresh();
    placeImages();
}

void RadarMap::placeImages() {
    // References to destroyed images go first, as the loop below dereferences every entry.
    std::erase_if(images_, [](const Ref<GameObject>& r) { return !r; });
    while (images_.size() < blips_.size()) {
        GameObject& blip = engine().createObject("Blip", &transform());
        blip.addComponent<RectTransform>();
        blip.addComponent<Image>().raycastTarget = false; // a blip never takes a touch
        images_.emplace_back(blip);
    }
    for (std::size_t i = 0; i < images_.size(); ++i) {
        GameObject& blip = *images_[i];
        const bool used = i < blips_.size();
        // Surplus images are hidden and kept for later blips.
        if (blip.activeSelf() != used) blip.setActive(used);
        if (!used) continue;
        const RadarBlip& b = blips_[i];
        // Found without a check because the blips were just built from these same styles; of two
        // styles sharing a tag, the first sets the look.
        const auto style = std::find_if(blipStyles.begin(), blipStyles.end(), [&](auto& s) { return s.tag == b.tag; });
        auto* layout = blip.getComponent<RectTransform>();
        auto* image = blip.getComponent<Image>();
        layout->place({0, 0}, b.position, Vec2{style->size});
        image->color = style->color;
        image->sprite = style->sprite;
    }
}

void RadarMap::onDisable() { blips_.clear(); }

} // namespace engine
