#pragma once
// A clickable UI element. A click is a press and a release over the button
// (pointer or touch) while it is interactable; click() does the same for
// tests and scripted input. The target graphic (by default the first
// Graphic on the same object) is tinted by the state colours: disabled when
// not interactable, pressed while held, highlighted while the mouse is over it.

#include "platform/render/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiEvent.h"

namespace engine {

struct ButtonColors {
    Color normal = Color::white();
    Color highlighted{0.96f, 0.96f, 0.96f, 1};
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Button : public PointerHandler {
public:
    bool interactable = true;
    ButtonColors colors;
    Ref<Graphic> targetGraphic; // unset: the Graphic on this object

    UiEvent<>& onClick() { return onClick_; }

    // Raises onClick when the button is active, enabled and interactable;
    // returns whether it did.
    bool click();
    bool isPressed() const { return pressedBy_ != noPointer; }
    // The state colour the target graphic is multiplied by this frame.
    Color tint() const;
    // The same, given what the mouse is over (the UI system knows).
    Color tint(const PointerHandler* hovered) const;
    Graphic* graphic() const;

    void onPointerDown(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e, bool over) override;
    bool acceptsPointer() const override { return interactable; }
    void onDisable() override { pressedBy_ = noPointer; }

private:
    static constexpr int noPointer = -1000;
    UiEvent<> onClick_;
    int pressedBy_ = noPointer;
};

} // namespace engine
