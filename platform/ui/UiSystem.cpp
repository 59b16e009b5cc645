#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

struct Walker {
    std::vector<UiDrawItem>& out;
    float scale;

    void visit(GameObject& object, const ScreenRect& parentRect, bool isRoot) {
        if (!object.activeInHierarchy()) return;
        ScreenRect r = parentRect;
        if (!isRoot) {
            // A disabled nested canvas hides its part of the tree.
            if (auto* nested = object.getComponent<Canvas>(); nested && !nested->enabled()) return;
            if (auto* layout = object.getComponent<RectTransform>()) r = layout->rectIn(parentRect);
        }
        for (const auto& c : object.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            Color color = g->drawColor();
            if (auto* image = dynamic_cast<Image*>(g); image && image->sprite) color = image->sprite->color * color;
            if (auto* button = object.getComponent<Button>(); button && button->isActiveAndEnabled() && button->graphic() == g)
                color = color * button->tint();
            out.push_back({g, {r.x * scale, r.y * scale, r.width * scale, r.height * scale}, color, scale});
        }
        for (Transform* child : object.transform().children()) visit(child->gameObject(), r, false);
    }
};

} // namespace

void UiSystem::remove(Canvas& c) { std::erase(canvases_, &c); }

std::vector<Canvas*> UiSystem::sortedCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_) {
        // Nested canvases are drawn as part of their parent canvas's tree.
        const Transform* parent = c->transform().parent();
        if (parent && parent->gameObject().getComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::drawList(std::vector<UiDrawItem>& out) const {
    out.clear();
    const Vec2 screen = engine_.screenSize();
    for (Canvas* canvas : sortedCanvases()) {
        Walker walker{out, canvas->scaleFactor(screen)};
        walker.visit(canvas->gameObject(), canvas->rect(screen), true);
    }
}

std::vector<UiDrawItem> UiSystem::drawList() const {
    std::vector<UiDrawItem> out;
    drawList(out);
    return out;
}

Graphic* UiSystem::hitTest(const Vec2& screenPoint) const {
    std::vector<UiDrawItem> items;
    drawList(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->rect.contains(screenPoint)) return it->graphic;
    return nullptr;
}

PointerHandler* UiSystem::handlerFor(GameObject& hit) const {
    // The press goes to the nearest handler up the tree: a button's label
    // passes it on to the button.
    for (Transform* t = &hit.transform(); t; t = t->parent())
        for (auto* h : t->gameObject().getComponents<PointerHandler>())
            if (h->isActiveAndEnabled()) return h;
    return nullptr;
}

Vec2 UiSystem::toCanvas(const Vec2& screen, const GameObject* object) const {
    const Canvas* canvas = object ? object->getComponentInParent<Canvas>() : nullptr;
    const float s = canvas ? canvas->scaleFactor(engine_.screenSize()) : 1.0f;
    return screen / s;
}

void UiSystem::pointerDown(int id, const Vec2& screen) {
    presses_.erase(id);
    Graphic* hit = hitTest(screen);
    if (!hit) return;
    PointerHandler* handler = handlerFor(hit->gameObject());
    // A handler that takes no presses now (a locked button) still swallows the press.
    if (!handler || !handler->acceptsPointer()) return;
    const Vec2 at = toCanvas(screen, &handler->gameObject());
    presses_[id] = Press{handler, &handler->gameObject(), at, at};
    PointerEvent e{id, at, screen, at, Vec2{0}, &handler->gameObject()};
    handler->onPointerDown(e);
}

void UiSystem::pointerMove(int id, const Vec2& screen) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    PointerHandler* handler = it->second.handler.get();
    if (!handler) return;
    const Vec2 at = toCanvas(screen, &handler->gameObject());
    if (at == it->second.lastPosition) return;
    PointerEvent e{id, at, screen, it->second.pressPosition, at - it->second.lastPosition, &handler->gameObject()};
    it->second.lastPosition = at;
    handler->onPointerDrag(e);
}

void UiSystem::pointerUp(int id, const Vec2& screen) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    const Press press = it->second;
    presses_.erase(it);
    PointerHandler* handler = press.handler.get();
    if (!handler || !handler->isActiveAndEnabled()) return;
    Graphic* hit = hitTest(screen);
    const bool over = hit && handlerFor(hit->gameObject()) == handler;
    const Vec2 at = toCanvas(screen, &handler->gameObject());
    PointerEvent e{id, at, screen, press.pressPosition, at - press.lastPosition, &handler->gameObject()};
    handler->onPointerUp(e, over);
}

void UiSystem::onPoll() {
    const InputState& raw = engine_.rawInput();
    // While the pointer is locked for mouse look the cursor is hidden: no UI clicks.
    if (!raw.pointerLocked) {
        const Vec2 p = raw.pointerPosition;
        if (raw.pointerDown(PointerButton::Left)) pointerDown(-1, p);
        if (raw.pointer(PointerButton::Left)) pointerMove(-1, p);
        if (raw.pointerUp(PointerButton::Left)) pointerUp(-1, p);
    } else if (presses_.count(-1)) {
        presses_.erase(-1);
    }
    for (const Touch& t : raw.touches) {
        if (t.began) pointerDown(t.id, t.position);
        if (!t.began && !t.ended) pointerMove(t.id, t.position);
        if (t.ended) pointerUp(t.id, t.position);
    }
    // Presses whose widget went away.
    std::erase_if(presses_, [](const auto& entry) { return !entry.second.handler; });
}

} // namespace engine
