#include "platform/ui/UiSystem.h"

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace engine {

namespace {

ScreenRect toPixels(const ScreenRect& r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// Shrinks `r` about its centre to the picture's width:height.
ScreenRect fitAspect(const ScreenRect& r, float pictureAspect) {
    if (pictureAspect <= 0 || r.width <= 0 || r.height <= 0) return r;
    if (r.width / r.height > pictureAspect) {
        const float w = r.height * pictureAspect;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    const float h = r.width / pictureAspect;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

// Walks one root canvas's tree in draw order. The item slots of `out` are
// reused from the previous frame, so their fill vectors keep their storage.
struct Walker {
    std::vector<UiDrawItem>& out;
    std::size_t used;
    const Canvas* canvas;
    float scale;

    void visit(GameObject& object, const ScreenRect& parentRect, bool isRoot) {
        if (!object.activeInHierarchy()) return;
        ScreenRect r = parentRect;
        const Button* button = nullptr;
        bool hasGraphic = false;
        for (const auto& c : object.components()) {
            Component* comp = c.get();
            if (!isRoot) {
                // A disabled nested canvas hides its part of the tree.
                if (auto* nested = dynamic_cast<Canvas*>(comp); nested && !nested->enabled()) return;
                if (auto* layout = dynamic_cast<RectTransform*>(comp)) r = layout->rectIn(parentRect);
            }
            if (auto* b = dynamic_cast<Button*>(comp)) button = b;
            hasGraphic = hasGraphic || dynamic_cast<Graphic*>(comp);
        }
        if (hasGraphic)
            for (const auto& c : object.components()) {
                auto* g = dynamic_cast<Graphic*>(c.get());
                if (g && g->isActiveAndEnabled()) add(*g, r, button);
            }
        for (Transform* child : object.transform().children()) visit(child->gameObject(), r, false);
    }

    void add(Graphic& g, const ScreenRect& r, const Button* button) {
        if (used == out.size()) out.emplace_back();
        UiDrawItem& item = out[used++];
        item.graphic = &g;
        item.canvas = canvas;
        item.kind = UiDrawKind::Quad;
        item.rect = toPixels(r, scale);
        item.color = g.drawColor();
        item.scale = scale;
        item.texture = nullptr;
        item.uv = {};
        item.filled = false;
        item.fillShape.clear();
        item.text = {};
        item.fontPixels = 0;
        item.alignment = TextAnchor::UpperLeft;
        item.bold = false;
        if (auto* image = dynamic_cast<Image*>(&g)) {
            item.color = image->spriteDrawColor();
            if (image->sprite && image->sprite->texture) {
                const Texture& t = *image->sprite->texture;
                item.texture = &t;
                if (image->preserveAspect && t.height() > 0)
                    item.rect = fitAspect(item.rect, static_cast<float>(t.width()) / static_cast<float>(t.height()));
            }
            if (image->type == ImageType::Filled) {
                item.filled = true;
                image->fillShape(item.fillShape);
            }
        } else if (auto* raw = dynamic_cast<RawImage*>(&g)) {
            item.texture = raw->texture.get();
            item.uv = raw->uvRect;
        } else if (auto* text = dynamic_cast<Text*>(&g)) {
            item.kind = UiDrawKind::Text;
            item.text = text->text;
            item.fontPixels = static_cast<float>(text->fontSize) * scale;
            item.alignment = text->alignment;
            item.bold = text->bold;
        }
        if (button && button->isActiveAndEnabled() && button->graphic() == &g) item.color = item.color * button->tint();
    }
};

} // namespace

void UiSystem::remove(Canvas& c) { std::erase(canvases_, &c); }

std::vector<Canvas*> UiSystem::sortedCanvases() const {
    std::vector<Canvas*> roots;
    for (Canvas* c : canvases_)
        if (c->isRoot()) roots.push_back(c); // nested ones are drawn inside their root's tree
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

void UiSystem::drawList(const Vec2& screen, std::vector<UiDrawItem>& out) const {
    std::size_t used = 0;
    for (Canvas* canvas : sortedCanvases()) {
        Walker walker{out, used, canvas, canvas->scaleFactor(screen)};
        walker.visit(canvas->gameObject(), canvas->rect(screen), true);
        used = walker.used;
    }
    out.resize(used);
}

std::vector<UiDrawItem> UiSystem::drawList(const Vec2& screen) const {
    std::vector<UiDrawItem> out;
    drawList(screen, out);
    return out;
}

std::vector<UiDrawItem> UiSystem::drawList() const { return drawList(engine_.screenSize()); }

Graphic* UiSystem::hitTest(const Vec2& screenPoint) const {
    const std::vector<UiDrawItem> items = drawList();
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

Vec2 UiSystem::toCanvas(const Vec2& screen, const GameObject& object) const {
    const Canvas* canvas = Canvas::rootOf(object);
    const float s = canvas ? canvas->scaleFactor(engine_.screenSize()) : 1.0f;
    return screen / s;
}

void UiSystem::pointerDown(int id, const Vec2& screen) {
    cancel(id); // a press whose release we never saw
    Graphic* hit = hitTest(screen);
    if (!hit) return;
    PointerHandler* handler = handlerFor(hit->gameObject());
    // A handler that takes no presses now (a locked button) still swallows the press.
    if (!handler || !handler->acceptsPointer()) return;
    const Vec2 at = toCanvas(screen, handler->gameObject());
    presses_[id] = Press{handler, at, at};
    handler->onPointerDown(PointerEvent{id, at, screen, at, Vec2{0}, &handler->gameObject()});
}

void UiSystem::pointerMove(int id, const Vec2& screen) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    PointerHandler* handler = it->second.handler.get();
    if (!handler) return;
    const Vec2 at = toCanvas(screen, handler->gameObject());
    if (at == it->second.lastPosition) return;
    const PointerEvent e{id, at, screen, it->second.pressPosition, at - it->second.lastPosition, &handler->gameObject()};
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
    const Vec2 at = toCanvas(screen, handler->gameObject());
    handler->onPointerUp(PointerEvent{id, at, screen, press.pressPosition, at - press.lastPosition, &handler->gameObject()},
                         over);
}

void UiSystem::cancel(int id) {
    auto it = presses_.find(id);
    if (it == presses_.end()) return;
    const Press press = it->second;
    presses_.erase(it);
    // Released where it last was, and never "over": nothing is clicked.
    if (PointerHandler* handler = press.handler.get(); handler && handler->isActiveAndEnabled()) {
        const Canvas* canvas = Canvas::rootOf(handler->gameObject());
        const Vec2 screen = press.lastPosition * (canvas ? canvas->scaleFactor(engine_.screenSize()) : 1.0f);
        handler->onPointerUp(
            PointerEvent{id, press.lastPosition, screen, press.pressPosition, Vec2{0}, &handler->gameObject()}, false);
    }
}

void UiSystem::onPoll() {
    // A handler that was disabled mid-press had its onDisable: it gets no more
    // events for that press, even if it comes back.
    std::erase_if(presses_, [](const auto& entry) {
        const PointerHandler* h = entry.second.handler.get();
        return !h || !h->isActiveAndEnabled();
    });
    const InputState& raw = engine_.rawInput();
    // While the pointer is locked for mouse look the cursor is hidden: no UI clicks.
    if (!raw.pointerLocked) {
        const Vec2 p = raw.pointerPosition;
        if (raw.pointerDown(PointerButton::Left)) pointerDown(-1, p);
        if (raw.pointer(PointerButton::Left)) pointerMove(-1, p);
        if (raw.pointerUp(PointerButton::Left)) pointerUp(-1, p);
    } else {
        cancel(-1);
    }
    for (const Touch& t : raw.touches) {
        if (t.began) pointerDown(t.id, t.position);
        if (!t.began && !t.ended) pointerMove(t.id, t.position);
        if (t.ended) pointerUp(t.id, t.position);
    }
    // Touches that vanished without an end (the device was reset).
    std::vector<int> lost;
    for (const auto& [id, press] : presses_)
        if (id != -1 && std::none_of(raw.touches.begin(), raw.touches.end(), [&](const Touch& t) { return t.id == id; }))
            lost.push_back(id);
    for (int id : lost) cancel(id);
}

} // namespace engine
