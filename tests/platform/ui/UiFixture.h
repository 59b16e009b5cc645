#pragma once
// A headless world with one canvas at 1280x720 (one canvas unit per pixel)
// and real pointer input: the mouse and touches reach the UI through the
// input backend at the next frame, exactly as device events would.

#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

namespace ui_test {

using namespace engine;

class UiWorld {
public:
    explicit UiWorld(testing_support::TestWorld& world) : world_(world) {
        canvas = &world.create("Canvas").addComponent<Canvas>();
    }

    Engine& engine() { return world_.engine(); }
    UiSystem& ui() { return engine().system<UiSystem>(); }

    // A fixed-size element whose top-left corner is at `topLeft` of its parent.
    GameObject& element(const std::string& name, const Vec2& topLeft, const Vec2& size, GameObject* parent = nullptr) {
        GameObject& o = world_.create(name, &(parent ? *parent : canvas->gameObject()).transform());
        o.addComponent<RectTransform>().place({0, 0}, topLeft, size, {0, 0});
        return o;
    }
    // The same with a plain Image on it, so the pointer can hit it.
    Image& image(const std::string& name, const Vec2& topLeft, const Vec2& size, GameObject* parent = nullptr) {
        return element(name, topLeft, size, parent).addComponent<Image>();
    }

    // The mouse, seen from the next frame on; each call runs that frame.
    void mouseDown(const Vec2& p) {
        send([p](InputState& s) { s.pointerPosition = p, s.setPointerButton(PointerButton::Left, true); });
    }
    void mouseMove(const Vec2& p) {
        send([p](InputState& s) { s.pointerPosition = p; });
    }
    void mouseUp(const Vec2& p) {
        send([p](InputState& s) { s.pointerPosition = p, s.setPointerButton(PointerButton::Left, false); });
    }
    void mouseClick(const Vec2& p) { mouseDown(p), mouseUp(p); }
    void lockPointer(bool locked) {
        send([locked](InputState& s) { s.pointerLocked = locked; });
    }

    void touchDown(int id, const Vec2& p) {
        send([=](InputState& s) { s.touches.push_back({id, p, true, false}); });
    }
    void touchMove(int id, const Vec2& p) {
        send([=](InputState& s) { touch(s, id).position = p; });
    }
    void touchUp(int id, const Vec2& p) {
        send([=](InputState& s) {
            Touch& t = touch(s, id);
            t.position = p, t.ended = true;
        });
    }
    // A touch that disappears with no end event.
    void touchLost(int id) {
        send([=](InputState& s) { std::erase_if(s.touches, [&](const Touch& t) { return t.id == id; }); });
    }

    Canvas* canvas = nullptr;

private:
    void send(ScriptedInputBackend::Change change) {
        auto* input = dynamic_cast<ScriptedInputBackend*>(engine().inputBackend());
        ASSERT_NE(input, nullptr);
        input->queue(std::move(change));
        world_.step();
    }
    static Touch& touch(InputState& s, int id) {
        for (Touch& t : s.touches)
            if (t.id == id) return t;
        ADD_FAILURE() << "no touch " << id;
        s.touches.push_back({id});
        return s.touches.back();
    }

    testing_support::TestWorld& world_;
};

// The names of the drawn graphics' objects, back to front.
inline std::vector<std::string> drawnNames(UiSystem& ui) {
    std::vector<std::string> names;
    for (const UiDrawItem& item : ui.drawList()) names.push_back(item.graphic->gameObject().name());
    return names;
}

} // namespace ui_test
