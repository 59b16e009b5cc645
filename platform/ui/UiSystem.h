#pragma once
// The UI of the running scene: the enabled canvases, the draw list and the
// pointer.
//
// Drawing. drawList(screenSize) is what the video backend draws, after the
// 3D views: root canvases by sortingOrder (ties in the order they were
// enabled), each tree depth first in sibling order, so a later sibling
// draws over an earlier one and bringing a widget to the front is
// setAsLastSibling. A nested canvas is drawn as part of its parent's tree.
// Inactive objects, disabled graphics and disabled canvases (with all
// below them) are left out.
//
// Pointer. Each frame, after the components' updates, presses of the mouse
// (pointer id -1) and of touches (their device ids) become pointer events
// on the top-most hit widget (see PointerHandler), so a click reaches its
// listeners in the frame it happens. Hit-testing takes the top-most graphic
// with raycastTarget set whatever its alpha: an invisible graphic is a
// valid touch area, so a fading overlay must clear raycastTarget.

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/render/Color.h"
#include "platform/render/TextAnchor.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UvRect.h"

#include <map>
#include <string_view>
#include <vector>

namespace engine {

class Engine;
class Button;
class Canvas;
class Graphic;
class GameObject;
class PointerHandler;
class Texture;

enum class UiDrawKind {
    Quad, // an Image or RawImage: `texture` (or flat colour) over `rect`
    Text, // a Text: `text` laid out in `rect`
};

// One graphic as drawn this frame. Pointers and views refer to the widgets
// and stay valid until game code next runs: use the list within the frame.
struct UiDrawItem {
    Graphic* graphic = nullptr;     // the widget itself
    const Canvas* canvas = nullptr; // its root canvas
    UiDrawKind kind = UiDrawKind::Quad;
    ScreenRect rect; // screen pixels, origin top left
    Color color;     // final: colour x sprite colour x fade alpha x button tint
    float scale = 1; // screen pixels per canvas unit

    // Quads.
    const Texture* texture = nullptr; // null: a flat rectangle of `color`
    UvRect uv;                        // part of the texture across the rect (v downwards)
    // A filled image shows only `fillShape`: a triangle fan (every triangle
    // shares the first point) in rect-relative coordinates, (0,0) the top
    // left and (1,1) the bottom right of `rect`; the same numbers, mapped
    // through `uv`, are the texture coordinates. Empty: nothing is shown.
    bool filled = false;
    std::vector<Vec2> fillShape;

    // Text.
    std::string_view text;
    float fontPixels = 0; // font size in screen pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
};

class UiSystem : public System {
public:
    static constexpr SystemOrder frameOrder = SystemOrder::Ui;
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Everything visible at this screen size, back to front (see above).
    std::vector<UiDrawItem> drawList(const Vec2& screenSize) const;
    // The same into `out`, reusing its storage from frame to frame.
    void drawList(const Vec2& screenSize, std::vector<UiDrawItem>& out) const;
    // At the engine's screen size.
    std::vector<UiDrawItem> drawList() const;

    // The top-most graphic with raycastTarget under a screen point, or null.
    Graphic* hitTest(const Vec2& screenPoint) const;
    // Whether a pointer at this point is over the UI (a tap on a button
    // should not also shoot).
    bool isPointerOverUi(const Vec2& screenPoint) const { return hitTest(screenPoint) != nullptr; }
    // The handler a press at this point would reach (a button's caption
    // passes it on to the button), or null.
    PointerHandler* handlerAt(const Vec2& screenPoint) const;

    // The handler the mouse is over (buttons show their highlight), or null:
    // worked out when the mouse moves or clicks, never for touches, and
    // cleared while the pointer is locked.
    PointerHandler* hovered() const { return hovered_.get(); }

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void add(Canvas& c) { canvases_.push_back(&c); }
    void remove(Canvas& c);

    void onPoll() override;

private:
    struct Press {
        Ref<PointerHandler> handler;
        Vec2 pressPosition{0};
        Vec2 lastPosition{0};
    };
    // The root canvases in drawing order.
    const std::vector<Canvas*>& sortedCanvases() const;
    PointerHandler* handlerFor(GameObject& hit) const;
    void pointerDown(int id, const Vec2& screen);
    void pointerMove(int id, const Vec2& screen);
    void pointerUp(int id, const Vec2& screen);
    void cancel(int id);
    Vec2 toCanvas(const Vec2& screen, const GameObject& object) const;

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    // What the drawing order was worked out from, and that order; kept from
    // frame to frame so an unchanged UI is neither re-sorted nor reallocated.
    struct RootOrder {
        Canvas* canvas;
        int sortingOrder;
    };
    mutable std::vector<RootOrder> rootsInEnableOrder_;
    mutable std::vector<Canvas*> sortedRoots_;
    mutable std::vector<const Button*> tintElsewhere_;
    std::map<int, Press> presses_;
    Ref<PointerHandler> hovered_;
    Vec2 lastMouse_{-1, -1};
};

} // namespace engine
