#include "platform/ui/ButtonFocus.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/InputAxes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float stickPressed = 0.5f;
// While the player is on the keys with nothing focused, how often to look for
// buttons that came up (a panel opening during play): a walk over the UI.
constexpr int framesBetweenLooks = 8;
constexpr int framesToSettle = 2;

bool coversScreen(const ScreenRect& r, const Vec2& screen) {
    constexpr float slack = 1;
    return r.x <= slack && r.y <= slack && r.x + r.width >= screen.x - slack && r.y + r.height >= screen.y - slack;
}

// The button's own rectangle in screen pixels.
ScreenRect screenRectOf(const GameObject& object) {
    const ScreenRect r = RectTransform::layoutRectOf(object);
    const Canvas* canvas = Canvas::rootOf(object);
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

// The button or slider `graphic` stands for, if the focus may go to it.
PointerHandler* controlDrawnBy(Graphic& graphic) {
    GameObject& object = graphic.gameObject();
    if (auto* button = object.getComponent<Button>(); button && button->graphic() == &graphic)
        return button->interactable && button->isActiveAndEnabled() ? button : nullptr;
    if (auto* slider = object.getComponent<Slider>())
        return slider->interactable && slider->isActiveAndEnabled() ? slider : nullptr;
    return nullptr;
}

bool usable(const PointerHandler& control) {
    if (!control.isActiveAndEnabled()) return false;
    if (const auto* button = dynamic_cast<const Button*>(&control)) return button->interactable;
    if (const auto* slider = dynamic_cast<const Slider*>(&control)) return slider->interactable;
    return false;
}

// A slider's step for one press: a twentieth of its range.
void nudge(Slider& slider, float direction) {
    const float range = slider.maxValue() - slider.minValue();
    float step = range / 20;
    if (slider.wholeNumbers) step = std::max(1.0f, std::round(step));
    slider.setValue(slider.value() + direction * step);
}

void bar(GameObject& frame, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 size, Color color) {
    auto& object = frame.engine().createObject(name, &frame.transform());
    auto& rect = object.addComponent<RectTransform>();
    rect.setAnchors(anchorMin, anchorMax);
    rect.pivot = pivot;
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = size;
    auto& image = object.addComponent<Image>();
    image.color = color;
    image.raycastTarget = false; // seen, never in the way of a press
}

} // namespace

std::vector<Button*> ButtonFocus::reachableButtons() {
    findReachable();
    std::vector<Button*> buttons;
    for (const Reachable& r : reachable_)
        if (auto* button = dynamic_cast<Button*>(r.control)) buttons.push_back(button);
    return buttons;
}

void ButtonFocus::findReachable() {
    UiSystem& ui = engine().system<UiSystem>();
    const Vec2 screen = engine().screenSize();
    ui.drawList(screen, drawn_);
    reachable_.clear();
    bool overPanel = false;
    for (const UiDrawItem& item : drawn_) {
        Graphic& graphic = *item.graphic;
        if (graphic.raycastTarget && coversScreen(item.rect, screen)) {
            // Everything drawn so far is under a panel.
            reachable_.clear();
            overPanel = true;
        }
        PointerHandler* control = controlDrawnBy(graphic);
        if (!control) continue;
        if (ui.handlerAt(item.rect.center()) != control) continue; // something else takes a press there
        reachable_.push_back({control, item.rect});
    }
    if (panelsOnly && !overPanel) reachable_.clear();
}

bool ButtonFocus::stillReachable(const PointerHandler& control) const {
    if (!usable(control)) return false;
    const auto* ui = engine().findSystem<UiSystem>();
    return ui && ui->handlerAt(screenRectOf(control.gameObject()).center()) == &control;
}

ButtonFocus::Step ButtonFocus::stickDirection() const {
    // The stick's y grows downwards, as the screen's does.
    const InputState& raw = engine().rawInput();
    const float x = raw.padAxis(PadAxis::LeftX), y = raw.padAxis(PadAxis::LeftY);
    if (std::max(std::abs(x), std::abs(y)) < stickPressed) return Step::None;
    if (std::abs(x) > std::abs(y)) return x > 0 ? Step::Right : Step::Left;
    return y > 0 ? Step::Down : Step::Up;
}

template <class Switch>
ButtonFocus::Step ButtonFocus::directionWhere(Switch on) const {
    struct Way {
        Key key;
        PadButton pad;
        Step step;
    };
    static constexpr Way ways[] = {{Key::Up, PadButton::DpadUp, Step::Up},
                                   {Key::Down, PadButton::DpadDown, Step::Down},
                                   {Key::Left, PadButton::DpadLeft, Step::Left},
                                   {Key::Right, PadButton::DpadRight, Step::Right}};
    const InputState& raw = engine().rawInput();
    for (const Way& way : ways)
        if (on(raw, way.key, way.pad)) return way.step;
    return Step::None;
}

ButtonFocus::Step ButtonFocus::stepThisFrame(bool& pressed) {
    const InputState& raw = engine().rawInput();
    pressed = false;
    // Tab steps once a press, with no repeat.
    if (raw.keyDown(Key::Tab)) return raw.key(Key::LeftShift) || raw.key(Key::RightShift) ? Step::Previous : Step::Next;
    // A new press: a key's or pad button's down edge, or the stick leaving the middle.
    Step step = directionWhere([](const InputState& r, Key k, PadButton p) { return r.keyDown(k) || r.padDown(p); });
    const Step stick = stickDirection();
    if (step == Step::None && stick != Step::None && stick != stickHeld_) step = stick;
    stickHeld_ = stick;
    if (step != Step::None) {
        pressed = true;
        held_ = step;
        heldFor_ = 0;
        nextRepeat_ = repeatDelay;
        return step;
    }
    // Held on: a repeat, if the press was ours.
    Step now = directionWhere([](const InputState& r, Key k, PadButton p) { return r.key(k) || r.pad(p); });
    if (now == Step::None) now = stick;
    if (now != held_) {
        held_ = Step::None; // let go, or another held from before: not a press of ours
        heldIsOurs_ = false;
        return Step::None;
    }
    if (now == Step::None || !heldIsOurs_) return Step::None;
    heldFor_ += time().unscaledDeltaTime; // a paused level's clock hardly moves
    if (heldFor_ < nextRepeat_) return Step::None;
    nextRepeat_ += repeatSeconds;
    return now;
}

bool ButtonFocus::pointerUsed() {
    const InputState& raw = engine().rawInput();
    bool used = std::any_of(raw.touches.begin(), raw.touches.end(), [](const Touch& t) { return t.began; });
    // A locked pointer is the mouse look, not the mouse on the menus.
    if (!raw.pointerLocked) {
        used = used || (pointerKnown_ && raw.pointerPosition != lastPointer_);
        for (std::size_t b = 0; b < raw.pointerButtons.down.size(); ++b) used = used || raw.pointerButtons.down[b];
    }
    lastPointer_ = raw.pointerPosition;
    pointerKnown_ = true;
    return used;
}

void ButtonFocus::onLateUpdate() {
    if (pointerUsed()) {
        onKeys_ = false;
        focus(nullptr);
    }
    bool pressed = false;
    const Step step = stepThisFrame(pressed);
    if (step != Step::None) {
        const bool acted = move(step);
        // Only a press that moved the focus repeats: one made in play, or
        // held on from there when a panel opened, is not the menus'.
        if (pressed) heldIsOurs_ = acted;
    }
    if (engine().input().getButtonDown(submitButton)) submit();

    const long frame = time().frameCount;
    if (focusShown_ && !(focused_ && stillReachable(*focused_))) {
        focus(nullptr);
        // Looked for once a new screen has been laid out: layouts run in the
        // late update of its first frame, maybe after this one.
        if (onKeys_) lookAtFrame_ = frame + framesToSettle;
    } else if (!focusShown_ && onKeys_ && frame >= lookAtFrame_ &&
               (frame == lookAtFrame_ || frame % framesBetweenLooks == 0)) {
        focusFirst();
    }
}

bool ButtonFocus::move(Step step) {
    findReachable();
    if (reachable_.empty() || !keysAreFree()) return false;
    onKeys_ = true;
    const auto current = std::find_if(reachable_.begin(), reachable_.end(),
                                      [this](const Reachable& r) { return r.control == focused_.get(); });
    if (current == reachable_.end()) {
        // The first key shows where the focus is; it moves from there.
        focus(reachable_.front().control);
        return true;
    }
    if (auto* slider = dynamic_cast<Slider*>(current->control); slider && (step == Step::Left || step == Step::Right)) {
        nudge(*slider, step == Step::Right ? 1.0f : -1.0f);
        return true;
    }
    const auto count = static_cast<std::ptrdiff_t>(reachable_.size());
    const std::ptrdiff_t index = current - reachable_.begin();
    if (step == Step::Next || step == Step::Previous) {
        const std::ptrdiff_t next = index + (step == Step::Next ? 1 : count - 1);
        focus(reachable_[static_cast<std::size_t>(next % count)].control);
        return true;
    }

    const Vec2 direction = step == Step::Up ? Vec2{0, -1}
        : step == Step::Down                ? Vec2{0, 1}
        : step == Step::Left                ? Vec2{-1, 0}
                                            : Vec2{1, 0};
    const Vec2 from = current->rect.center();
    PointerHandler* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const Reachable& r : reachable_) {
        const Vec2 offset = r.rect.center() - from;
        const float along = offset.x * direction.x + offset.y * direction.y;
        if (along <= 0.5f) continue; // not that way
        // Straight ahead beats the same distance off to the side; a control
        // that shares some of the column (or row) with this one is straight
        // ahead, so a button in a column of sliders is not stepped over.
        const bool vertical = direction.y != 0;
        const ScreenRect& a = current->rect;
        const ScreenRect& b = r.rect;
        const bool shares =
            vertical ? a.x < b.x + b.width && b.x < a.x + a.width : a.y < b.y + b.height && b.y < a.y + a.height;
        const float across = shares ? 0 : std::abs(offset.x * direction.y - offset.y * direction.x);
        const float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = r.control;
    }
    if (best) focus(best);
    return true;
}

void ButtonFocus::submit() {
    if (PointerHandler* current = focused_.get()) {
        if (!keysAreFree()) return;
        onKeys_ = true;
        if (auto* button = dynamic_cast<Button*>(current)) button->click();
        return;
    }
    findReachable();
    if (reachable_.empty() || !keysAreFree()) return;
    onKeys_ = true;
    PointerHandler* first = reachable_.front().control;
    focus(first);
    if (auto* only = dynamic_cast<Button*>(first); only && reachable_.size() == 1) only->click();
}

void ButtonFocus::focusFirst() {
    findReachable();
    focus(reachable_.empty() ? nullptr : reachable_.front().control);
}

void ButtonFocus::focus(PointerHandler* control) {
    focused_ = control;
    focusShown_ = control != nullptr;
    GameObject* frame = frame_.get();
    if (!control) {
        if (frame) frame->setActive(false);
        return;
    }
    if (!frame) {
        frame = &buildFrame(control->gameObject());
        frame_ = *frame;
    }
    frame->transform().setParent(&control->gameObject().transform(), false);
    frame->transform().setAsLastSibling(); // over the caption
    frame->setActive(true);
}

GameObject& ButtonFocus::buildFrame(GameObject& parent) {
    auto& frame = engine().createObject("FocusFrame", &parent.transform());
    auto& rect = frame.addComponent<RectTransform>();
    rect.stretchToParent();
    const float out = 2 * (frameGap + frameThickness);
    rect.sizeDelta = {out, out};
    const float t = frameThickness;
    bar(frame, "Top", {0, 0}, {1, 0}, {0.5f, 0}, {0, t}, frameColor);
    bar(frame, "Bottom", {0, 1}, {1, 1}, {0.5f, 1}, {0, t}, frameColor);
    bar(frame, "Left", {0, 0}, {0, 1}, {0, 0.5f}, {t, 0}, frameColor);
    bar(frame, "Right", {1, 0}, {1, 1}, {1, 0.5f}, {t, 0}, frameColor);
    return frame;
}

void ButtonFocus::onDisable() {
    focus(nullptr);
    held_ = Step::None;
}

void ButtonFocus::onDestroy() {
    // The frame sits in another object's tree, which may outlive this one.
    if (GameObject* frame = frame_.get()) engine().destroy(*frame);
}

} // namespace engine
