#pragma once
// The UI of the running scene: the enabled canvases, the draw list and the
// pointer. Each frame (after the components' updates) it turns presses of
// the mouse and of touches (from the raw input) into pointer events on the
// top-most hit widget, so clicks reach their listeners in the frame they
// happen. Draw order is canvas order, then depth first in sibling order:
// a later sibling draws over an earlier one, and hit-testing takes the
// top-most.

#include "platform/core/Ref.h"
#include "platform/core/System.h"
#include "platform/render/Color.h"
#include "platform/ui/ScreenRect.h"

#include <map>
#include <vector>

namespace engine {

class Engine;
class Canvas;
class Graphic;
class GameObject;
class PointerHandler;

// One graphic as drawn this frame.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    ScreenRect rect;       // screen pixels
    Color color;           // final colour: colour x fade x button tint
    float scale = 1;       // screen pixels per canvas unit (text size)
};

class UiSystem : public System {
public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    // Everything visible, back to front.
    std::vector<UiDrawItem> drawList() const;
    void drawList(std::vector<UiDrawItem>& out) const;

    // The top-most graphic with raycastTarget under a screen point, or null.
    Graphic* hitTest(const Vec2& screenPoint) const;
    // Whether a pointer at this point is over the UI (the game's fire button
    // should not also shoot).
    bool isPointerOverUi(const Vec2& screenPoint) const { return hitTest(screenPoint) != nullptr; }

    const std::vector<Canvas*>& canvases() const { return canvases_; }
    void add(Canvas& c) { canvases_.push_back(&c); }
    void remove(Canvas& c);

    void onPoll() override;

private:
    struct Press {
        Ref<PointerHandler> handler;
        Ref<GameObject> object;
        Vec2 pressPosition{0};
        Vec2 lastPosition{0};
    };
    std::vector<Canvas*> sortedCanvases() const;
    PointerHandler* handlerFor(GameObject& hit) const;
    void pointerDown(int id, const Vec2& screen);
    void pointerMove(int id, const Vec2& screen);
    void pointerUp(int id, const Vec2& screen);
    Vec2 toCanvas(const Vec2& screen, const GameObject* object) const;

    Engine& engine_;
    std::vector<Canvas*> canvases_;
    std::map<int, Press> presses_;
};

} // namespace engine
