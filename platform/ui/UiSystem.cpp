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
#include <typeinfo>

namespace engine {

namespace {

// What a component is to the UI, worked out once per class: the walks below
// visit every component of every widget each frame, and a dynamic_cast per
// question would be most of their cost.
enum Role : unsigned {
    CanvasRole = 1,
    LayoutRole = 2,
    ButtonRole = 4,
    GraphicRole = 8,
    ImageRole = 16,
    RawImageRole = 32,
    TextRole = 64,
};

unsigned roleOf(Component& c) {
    // Keyed by the address of the class's type_info; a class seen under two
    // addresses (across shared libraries) just gets two entries. Main thread only.
    static std::vector<std::pair<const std::type_info*, unsigned>> known;
    const std::type_info* type = &typeid(c);
    for (const auto& [t, role] : known)
        if (t == type) return role;
    unsigned role = 0;
    if (dynamic_cast<Canvas*>(&c)) role |= CanvasRole;
    if (dynamic_cast<RectTransform*>(&c)) role |= LayoutRole;
    if (dynamic_cast<Button*>(&c)) role |= ButtonRole;
    if (dynamic_cast<Graphic*>(&c)) role |= GraphicRole;
    if (dynamic_cast<Image*>(&c)) role |= ImageRole;
    if (dynamic_cast<RawImage*>(&c)) role |= RawImageRole;
    if (dynamic_cast<Text*>(&c)) role |= TextRole;
    known.emplace_back(type, role);
    return role;
}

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

// Where a graphic is drawn (and hit), in pixels, given its layout rectangle.
ScreenRect graphicRect(const Graphic& g, unsigned role, const ScreenRect& layout, float scale) {
    ScreenRect r = toPixels(layout, scale);
    if (role & ImageRole) {
        const auto& image = static_cast<const Image&>(g);
        if (image.preserveAspect && image.sprite && image.sprite->texture && image.sprite->texture->height() > 0) {
            const Texture& t = *image.sprite->texture;
            r = fitAspect(r, static_cast<float>(t.width()) / static_cast<float>(t.height()));
        }
    }
    return r;
}

// One object as both walks see it: hidden or not, its layout rectangle
// (canvas units), whether it has graphics and its button.
struct Node {
    bool visible = false;
    bool hasGraphics = false;
    ScreenRect rect;
    Button* button = nullptr;
};

Node inspect(GameObject& object, const ScreenRect& parentRect, bool isRoot) {
    Node node;
    if (!object.activeInHierarchy()) return node;
    node.rect = parentRect;
    for (const auto& c : object.components()) {
        const unsigned role = roleOf(*c);
        if (!isRoot) {
            // A disabled nested canvas hides its part of the tree.
            if ((role & CanvasRole) && !c->enabled()) return node;
            if (role & LayoutRole) node.rect = static_cast<RectTransform&>(*c).rectIn(parentRect);
        }
        if (role & ButtonRole) node.button = static_cast<Button*>(c.get());
        if (role & GraphicRole) node.hasGraphics = true;
    }
    node.visible = true;
    return node;
}

// Walks one root canvas's tree in draw order. The item slots of `out` are
// reused from the previous frame, so their fill vectors keep their storage.
struct DrawWalk {
    std::vector<UiDrawItem>& out;
    std::size_t used;
    const Canvas* canvas;
    float scale;
    const PointerHandler* hovered;
    std::vector<const Button*>& tintElsewhere; // buttons whose target graphic is on another object

    void visit(GameObject& object, const ScreenRect& parentRect, bool isRoot) {
        const Node node = inspect(object, parentRect, isRoot);
        if (!node.visible) return;
        const Graphic* target = nullptr;
        if (node.button && node.button->isActiveAndEnabled()) {
            target = node.button->targetGraphic.get();
            if (target && &target->gameObject() != &object) tintElsewhere.push_back(node.button), target = nullptr;
        }
        if (node.hasGraphics) {
            bool first = true;
            for (const auto& c : object.components()) {
                const unsigned role = roleOf(*c);
                if (!(role & GraphicRole)) continue;
                auto& g = static_cast<Graphic&>(*c);
                // The button tints its target, by default the object's first graphic.
                const bool tinted = node.button && node.button->isActiveAndEnabled() &&
                    (target ? target == &g : first && !node.button->targetGraphic);
                first = false;
                if (g.isActiveAndEnabled()) add(g, role, node.rect, tinted ? node.button : nullptr);
            }
        }
        for (Transform* child : object.transform().children()) visit(child->gameObject(), node.rect, false);
    }

    void add(Graphic& g, unsigned role, const ScreenRect& layout, const Button* tint) {
        if (used == out.size()) out.emplace_back();
        UiDrawItem& item = out[used++];
        item.graphic = &g;
        item.canvas = canvas;
        item.kind = UiDrawKind::Quad;
        item.rect = graphicRect(g, role, layout, scale);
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
        if (role & ImageRole) {
            const auto& image = static_cast<const Image&>(g);
            item.color = image.spriteDrawColor();
            if (image.sprite) item.texture = image.sprite->texture.get();
            if (image.type == ImageType::Filled) {
                item.filled = true;
                image.fillShape(item.fillShape);
            }
        } else if (role & RawImageRole) {
            const auto& raw = static_cast<const RawImage&>(g);
            item.texture = raw.texture.get();
            item.uv = raw.uvRect;
        } else if (role & TextRole) {
            const auto& text = static_cast<const Text&>(g);
            item.kind = UiDrawKind::Text;
            item.text = text.text;
            item.fontPixels = static_cast<float>(text.fontSize) * scale;
            item.alignment = text.alignment;
            item.bold = text.bold;
        }
        if (tint) item.color = item.color * tint->tint(hovered);
    }

    // Rare: a button tinting a graphic on another object (its child, say).
    void applyTintsElsewhere(std::size_t firstItem) {
        for (const Button* b : tintElsewhere)
            for (std::size_t i = firstItem; i < used; ++i)
                if (out[i].graphic == b->targetGraphic.get()) out[i].color = out[i].color * b->tint(hovered);
    }
};

// The top-most hit in one tree: the reverse of the draw order, so the
// first match is the answer and the rest of the tree is never visited.
Graphic* hitIn(GameObject& object, const ScreenRect& parentRect, bool isRoot, const Vec2& point, float scale) {
    const Node node = inspect(object, parentRect, isRoot);
    if (!node.visible) return nullptr;
    const auto& children = object.transform().children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (Graphic* g = hitIn((*it)->gameObject(), node.rect, false, point, scale)) return g;
    if (!node.hasGraphics) return nullptr;
    const auto& components = object.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        const unsigned role = roleOf(**it);
        if (!(role & GraphicRole)) continue;
        auto& g = static_cast<Graphic&>(**it);
        if (g.raycastTarget && g.isActiveAndEnabled() && graphicRect(g, role, node.rect, scale).contains(point))
            return &g;
    }
    return nullptr;
}

} // namespace

void UiSystem::remove(Canvas& c) { std::erase(canvases_, &c); }

const std::vector<Canvas*>& UiSystem::sortedCanvases() const {
    // Re-sorted only when the roots or their orders change: a canvas turned
    // on or off, reparented or given another sortingOrder.
    bool same = true;
    std::size_t n = 0;
    for (Canvas* c : canvases_) {
        if (!c->isRoot()) continue; // nested ones are drawn inside their root's tree
        same = same && n < rootsInEnableOrder_.size() && rootsInEnableOrder_[n].canvas == c &&
            rootsInEnableOrder_[n].sortingOrder == c->sortingOrder;
        ++n;
    }
    if (same && n == rootsInEnableOrder_.size()) return sortedRoots_;
    rootsInEnableOrder_.clear();
    sortedRoots_.clear();
    for (Canvas* c : canvases_)
        if (c->isRoot()) rootsInEnableOrder_.push_back({c, c->sortingOrder}), sortedRoots_.push_back(c);
    std::stable_sort(sortedRoots_.begin(), sortedRoots_.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return sortedRoots_;
}

void UiSystem::drawList(const Vec2& screen, std::vector<UiDrawItem>& out) const {
    std::size_t used = 0;
    for (Canvas* canvas : sortedCanvases()) {
        tintElsewhere_.clear();
        DrawWalk walk{out, used, canvas, canvas->scaleFactor(screen), hovered_.get(), tintElsewhere_};
        walk.visit(canvas->gameObject(), canvas->rect(screen), true);
        walk.applyTintsElsewhere(used);
        used = walk.used;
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
    const Vec2 screen = engine_.screenSize();
    const std::vector<Canvas*>& canvases = sortedCanvases();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = hitIn((*it)->gameObject(), (*it)->rect(screen), true, screenPoint, (*it)->scaleFactor(screen)))
            return g;
    return nullptr;
}

PointerHandler* UiSystem::handlerAt(const Vec2& screenPoint) const {
    Graphic* hit = hitTest(screenPoint);
    return hit ? handlerFor(hit->gameObject()) : nullptr;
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
    const PointerEvent e{
        id, at, screen, it->second.pressPosition, at - it->second.lastPosition, &handler->gameObject()};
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
    handler->onPointerUp(
        PointerEvent{id, at, screen, press.pressPosition, at - press.lastPosition, &handler->gameObject()}, over);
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
        const bool clicked = raw.pointerDown(PointerButton::Left) || raw.pointerUp(PointerButton::Left);
        if (raw.pointerDown(PointerButton::Left)) pointerDown(-1, p);
        if (raw.pointer(PointerButton::Left)) pointerMove(-1, p);
        if (raw.pointerUp(PointerButton::Left)) pointerUp(-1, p);
        if (p != lastMouse_ || clicked) {
            lastMouse_ = p;
            hovered_ = handlerAt(p);
        }
    } else {
        cancel(-1);
        hovered_.reset();
        lastMouse_ = {-1, -1};
    }
    for (const Touch& t : raw.touches) {
        if (t.began) pointerDown(t.id, t.position);
        if (!t.began && !t.ended) pointerMove(t.id, t.position);
        if (t.ended) pointerUp(t.id, t.position);
    }
    // Touches that vanished without an end (the device was reset).
    std::vector<int> lost;
    for (const auto& entry : presses_) {
        const int id = entry.first;
        if (id != -1 &&
            std::none_of(raw.touches.begin(), raw.touches.end(), [id](const Touch& t) { return t.id == id; }))
            lost.push_back(id);
    }
    for (int id : lost) cancel(id);
}

} // namespace engine
