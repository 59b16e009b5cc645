#pragma once
// The virtual input layer: axes and buttons by name, fed by the keyboard, the
// mouse, a gamepad and the on-screen touch controls (which press virtual
// buttons and move virtual axes). Game code only ever asks by name.
//
// The bindings are one table a player can change; a button is held when any
// of its bindings is, and its "down" edge is the first frame it is held.

#include "platform/input/InputState.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<PointerButton> pointerButtons;
    std::vector<PadButton> padButtons;
    std::optional<PadAxis> padTrigger; // held past half travel
};

struct AxisBinding {
    std::string name;
    Key negative = Key::None, positive = Key::None;
    Key altNegative = Key::None, altPositive = Key::None;
    std::optional<PadAxis> padAxis;
    bool invertPad = false;
    int pointerAxis = -1;       // 0: pointer X movement, 1: pointer Y movement (while locked)
    float pointerScale = 0.1f;  // axis units per pixel
    float sensitivity = 3;      // units per second towards a pressed key
    float gravity = 3;          // units per second back to rest
    float deadZone = 0.19f;     // for the gamepad
};

class InputAxes {
public:
    InputAxes();

    // Once per frame, after the backend filled `raw`.
    void update(const InputState& raw, float realDeltaTime);

    float getAxis(std::string_view name) const;    // smoothed
    float getAxisRaw(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    bool getKey(Key key) const { return raw_.key(key); }
    bool getKeyDown(Key key) const { return raw_.keyDown(key); }
    const InputState& raw() const { return raw_; }
    bool hasButton(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    // The touch controls and scripted tests drive these.
    void setVirtualButton(std::string_view name, bool held);
    void setVirtualAxis(std::string_view name, float value);
    void clearVirtual();

    std::vector<ButtonBinding>& buttonBindings() { return buttonBindings_; }
    std::vector<AxisBinding>& axisBindings() { return axisBindings_; }

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
    };
    struct AxisState {
        float raw = 0, smoothed = 0;
    };
    bool bindingHeld(const ButtonBinding& b, const InputState& raw) const;
    float bindingValue(const AxisBinding& b, const InputState& raw) const;

    InputState raw_;
    std::vector<ButtonBinding> buttonBindings_;
    std::vector<AxisBinding> axisBindings_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> virtualButtons_;
    std::map<std::string, float, std::less<>> virtualAxes_;
};

} // namespace engine
