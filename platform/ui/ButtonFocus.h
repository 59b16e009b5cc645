#pragma once
// Buttons and sliders without a pointer: the arrow keys, the pad's d-pad and
// left stick move a focus to the nearest control in that direction on
// screen, Tab and Shift+Tab step through the controls in drawing order, and
// `submitButton` (Enter or the pad's A by default) clicks the focused
// button. On a focused slider left and right move its value by a
// twentieth of its range (a whole step at least for whole numbers); up and
// down go on to the next control. A direction held down repeats.
//
// The focus goes only where a click could: to the active, interactable
// buttons and sliders of the top layer of the UI that a press at their
// centre would reach. The top layer is what is drawn after the last graphic that covers
// the whole screen and takes the pointer (a modal panel's shade), so a panel
// over the HUD leaves only its own buttons. With `panelsOnly` there must be
// such a panel: the buttons of a HUD in play never take the keys.
//
// Nothing is focused until one of those keys is used, and the mouse moving
// or clicking, or a touch, drops the focus: a pointer player sees no change.
// Until then the player is taken to be on the keys, so a focus whose button
// goes (its panel closed, another opened over it, the scene changed) moves
// to the first button of whatever is on top, now or once something is.
// Submit with nothing focused clicks a panel's only button (the OK under a
// message) and otherwise shows the focus on the first one, so it never
// presses a button the player did not see chosen.
//
// The focus is drawn as a frame of four bars around the control, a child of
// the focused control drawn last, over its caption.

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/input/InputState.h"
#include "platform/render/Color.h"
#include "platform/ui/ScreenRect.h"
#include "platform/ui/UiSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class Button;
class GameObject;
class PointerHandler;

class ButtonFocus : public Component {
public:
    bool panelsOnly = false;
    std::string submitButton = "Submit";
    // Asked before a key is acted on: false leaves the keys to something else
    // (a controls row waiting for its key). Null: always free.
    std::function<bool()> keysFree;
    Color frameColor{1.0f, 0.84f, 0.18f, 1};
    float frameThickness = 4; // units of the focused button's canvas
    float frameGap = 3;       // between the button's edge and the frame (rows 8 apart stay clear)
    // Held this long (real time), a direction repeats every `repeatSeconds`.
    float repeatDelay = 0.45f;
    float repeatSeconds = 0.12f;

    // The focused button or slider, or null.
    PointerHandler* focused() const { return focused_.get(); }
    // The frame drawn around the focused button, or null (never shown yet).
    GameObject* frame() const { return frame_.get(); }
    // The buttons the focus can go to now, in drawing order.
    std::vector<Button*> reachableButtons();

    void onLateUpdate() override;
    void onDisable() override;
    void onDestroy() override;

private:
    enum class Step { None, Up, Down, Left, Right, Next, Previous };
    struct Reachable {
        PointerHandler* control; // a button or a slider
        ScreenRect rect;         // screen pixels
    };

    void findReachable();
    // This frame's press or repeat; `pressed` tells a new press.
    Step stepThisFrame(bool& pressed);
    // The arrow or d-pad direction whose key or button passes `on`.
    template <class Switch>
    Step directionWhere(Switch on) const;
    Step stickDirection() const;
    bool keysAreFree() const { return !keysFree || keysFree(); }
    bool pointerUsed();
    bool stillReachable(const PointerHandler& control) const;
    void focus(PointerHandler* control);
    void focusFirst();
    // Whether there was a button to focus.
    bool move(Step step);
    void submit();
    GameObject& buildFrame(GameObject& parent);

    Ref<PointerHandler> focused_;
    Ref<GameObject> frame_;
    bool focusShown_ = false; // set while focused_ is meant to be alive
    bool onKeys_ = false;     // the player used a key last, not the pointer
    // The direction held, and whether it was first held while the keys were
    // ours: one already held when a panel opened moves nothing.
    Step held_ = Step::None;
    Step stickHeld_ = Step::None;
    bool heldIsOurs_ = false;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
    long lookAtFrame_ = -1;
    bool pointerKnown_ = false;
    Vec2 lastPointer_{0};
    std::vector<UiDrawItem> drawn_; // kept from call to call for their storage
    std::vector<Reachable> reachable_;
};

} // namespace engine
