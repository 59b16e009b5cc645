#pragma once
// The virtual input layer: axes and buttons by name, fed by the keyboard, the
// mouse, a gamepad and the on-screen touch controls (which press virtual
// buttons and move virtual axes). Game code only ever asks by name.
//
// The bindings are one table a player can change; a button is held when any
// of its bindings is, and its "down" edge is the first frame it is held.
// Changes made through setButtonBinding/setAxisBinding are saved at once in
// the store given to useStore, under "Binding.<name>", and come back on the
// next start; a binding set back to its default is removed from the store,
// so a player who never changed it gets later default changes.

#include "platform/input/InputState.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class PrefsStore;

struct ButtonBinding {
    std::string name;
    std::vector<Key> keys;
    std::vector<PointerButton> pointerButtons;
    std::vector<PadButton> padButtons;
    std::optional<PadAxis> padTrigger; // held past half travel

    friend bool operator==(const ButtonBinding&, const ButtonBinding&) = default;
};

struct AxisBinding {
    std::string name;
    Key negative = Key::None, positive = Key::None;
    Key altNegative = Key::None, altPositive = Key::None;
    std::optional<PadAxis> padAxis;
    bool invertPad = false;
    int pointerAxis = -1;      // 0: pointer X movement, 1: pointer Y movement, 2: wheel (while locked)
    float pointerScale = 0.1f; // axis units per pixel (per wheel notch)
    float sensitivity = 3;     // units per second towards a pressed key
    float gravity = 3;         // units per second back to rest
    float deadZone = 0.19f;    // for the gamepad
    std::optional<PadButton> padNegative, padPositive; // the d-pad, like keys
    // For the look axes (0: off): the stick gives padRate x its deflection
    // per second, spread over the frames, so its turning speed does not
    // depend on the frame rate, unlike a per-frame reading would.
    float padRate = 0;

    friend bool operator==(const AxisBinding&, const AxisBinding&) = default;
};

class InputAxes {
public:
    InputAxes();

    // Once per frame, after the backend filled `raw`.
    void update(const InputState& raw, float realDeltaTime);

    float getAxis(std::string_view name) const; // smoothed
    float getAxisRaw(std::string_view name) const;
    bool getButton(std::string_view name) const;
    bool getButtonDown(std::string_view name) const;
    bool getButtonUp(std::string_view name) const;
    bool getKey(Key key) const { return raw_.key(key); }
    bool getKeyDown(Key key) const { return raw_.keyDown(key); }
    bool getKeyUp(Key key) const { return raw_.keyUp(key); }
    // Keys by name ("z", "left", "space"); an unknown name is logged once and never pressed.
    bool getKey(std::string_view keyName) const;
    bool getKeyDown(std::string_view keyName) const;
    // The first key that went down this frame: for a "press a key" rebinding screen.
    std::optional<Key> firstKeyDown() const;
    // The same for the gamepad's buttons.
    std::optional<PadButton> firstPadButtonDown() const;
    const InputState& raw() const { return raw_; }
    bool hasButton(std::string_view name) const;
    bool hasAxis(std::string_view name) const;

    // The devices alone (keyboard, mouse, gamepad), without the touch
    // controls and other virtual input: for the controls that a touch-only
    // player never has (the weapon wheel).
    bool getDeviceButton(std::string_view name) const;
    bool getDeviceButtonDown(std::string_view name) const;
    float getDeviceAxisRaw(std::string_view name) const;

    // The binding table is saved in `store`. Giving a store starts again
    // from the default table and applies what the store holds; a saved entry
    // that cannot be read is logged and its default kept. Null keeps the
    // table as it is and saves nothing more.
    void useStore(PrefsStore* store);
    // Replace the binding of that name; false (and nothing saved) when the
    // table has no such name.
    bool setButtonBinding(ButtonBinding binding);
    bool setAxisBinding(AxisBinding binding);
    // The default table again, with the saved bindings removed.
    void resetBindings();
    const ButtonBinding* findButtonBinding(std::string_view name) const;
    const AxisBinding* findAxisBinding(std::string_view name) const;
    static std::string storeKey(std::string_view bindingName) { return "Binding." + std::string(bindingName); }
    static std::vector<ButtonBinding> defaultButtonBindings();
    static std::vector<AxisBinding> defaultAxisBindings();

    // The touch controls and scripted tests drive these.
    void setVirtualButton(std::string_view name, bool held);
    void setVirtualAxis(std::string_view name, float value);
    void clearVirtual();

    // Direct access for tools and tests; edits made here are not saved.
    // They take effect at the next update: ask again for each edit rather
    // than keeping the reference across frames.
    std::vector<ButtonBinding>& buttonBindings() { return resolved_ = false, buttonBindings_; }
    std::vector<AxisBinding>& axisBindings() { return resolved_ = false, axisBindings_; }

private:
    struct ButtonState {
        bool held = false, down = false, up = false;
        bool deviceHeld = false, deviceDown = false;
    };
    struct AxisState {
        float raw = 0, smoothed = 0, deviceRaw = 0;
    };
    // The per-frame walk: each binding with its state and virtual input,
    // found by name once whenever the table (or the set of names) changes,
    // so a frame hashes and compares no strings. The states live in the
    // name maps, whose nodes never move.
    struct BoundButton {
        std::size_t binding;
        ButtonState* state;
        const bool* virtualHeld;
    };
    struct VirtualOnlyButton {
        ButtonState* state;
        const bool* held;
    };
    struct BoundAxis {
        std::size_t binding;
        AxisState* state;
        const float* virtualValue;
    };
    void resolve();
    bool bindingHeld(const ButtonBinding& b, const InputState& raw) const;
    bool bindingPressedThisFrame(const ButtonBinding& b, const InputState& raw) const;
    float bindingValue(const AxisBinding& b, const InputState& raw, float dt) const;
    void loadBindings();
    void save(std::string_view name, bool isDefault, const std::string& text);
    std::optional<Key> knownKey(std::string_view keyName) const;

    PrefsStore* store_ = nullptr;

    InputState raw_;
    std::vector<ButtonBinding> buttonBindings_;
    std::vector<AxisBinding> axisBindings_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, bool, std::less<>> virtualButtons_;
    std::map<std::string, float, std::less<>> virtualAxes_;
    std::vector<BoundButton> boundButtons_;
    std::vector<VirtualOnlyButton> virtualOnlyButtons_; // a touch-only control
    std::vector<BoundAxis> boundAxes_;
    bool resolved_ = false;
    mutable std::vector<std::string> unknownKeyNames_; // logged once each
};

} // namespace engine
