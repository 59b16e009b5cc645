/*
 * Turns one device snapshot per frame into named button and axis states that can be queried until
 * the next one. update copies the snapshot, rebuilds the walk through resolve if resolved_ was
 * cleared, then finds edges by comparing each new level with the one stored last time, so it has
 * to run exactly once a frame. The rest keeps the binding tables: they start from built-in
 * defaults, take in saved entries from a PrefsStore, and accepted changes are written back as
 * text. Code that replaces a whole table clears resolved_, because the walk holds indices into it.
 */
#include "platform/input/InputAxes.h"

#include "platform/core/Log.h"
#include "platform/input/InputBindingFormat.h"
#include "platform/input/InputNames.h"
#include "platform/store/PrefsStore.h"

#include <algorithm>
#include <cmath>

namespace engine {

std::vector<ButtonBinding> InputAxes::defaultButtonBindings() {
    using K = Key;
    using P = PadButton;
    // Each row gives name, keys, pointer buttons, pad buttons and pad trigger. Rows may share an
    // input, since each binding is tested on its own: pad A holds both Jump and Submit, and Start
    // both PauseGame and Cancel.
    return {
        {"Fire1", {K::LeftCtrl}, {PointerButton::Left}, {}, PadAxis::RightTrigger},
        {"Fire2", {K::LeftShift}, {}, {P::LeftStick}, {}},
        {"Aim", {K::LeftAlt}, {PointerButton::Right}, {}, PadAxis::LeftTrigger},
        {"Jump", {K::Space}, {}, {P::A}, {}},
        {"Crouch", {K::C}, {}, {P::B}, {}},
        {"Shoot", {K::F}, {PointerButton::Middle}, {P::Y}, {}},
        {"ThrowGrenade", {K::G}, {}, {P::RightShoulder}, {}},
        {"Melee", {K::V}, {}, {P::RightStick}, {}},
        {"Reload", {K::R}, {}, {P::X}, {}},
        {"Inventory", {K::Tab}, {}, {P::Back}, {}},
        {"CycleWeapons", {K::E}, {}, {P::LeftShoulder}, {}},
        {"SlowMotion", {K::Q}, {}, {}, {}},
        {"PauseGame", {K::P}, {}, {P::Start}, {}}, // Start: a pad player's only way to pause
        {"Submit", {K::Return}, {}, {P::A}, {}},
        {"Cancel", {K::Escape}, {}, {P::Start}, {}},
    };
}

std::vector<AxisBinding> InputAxes::defaultAxisBindings() {
    using K = Key;
    AxisBinding horizontal{"Horizontal", K::A, K::D, K::Left, K::Right, PadAxis::LeftX};
    horizontal.padNegative = PadButton::DpadLeft;
    horizontal.padPositive = PadButton::DpadRight;
    AxisBinding vertical{"Vertical", K::S, K::W, K::Down, K::Up, PadAxis::LeftY, true};
    vertical.padNegative = PadButton::DpadDown;
    vertical.padPositive = PadButton::DpadUp;
    // Mouse look in axis units per count. The game turns 6 degrees a unit,
    // so this is 0.12 degrees a count, where desktop shooters ship (0.05 to
    // 0.15); the look sensitivity setting scales it from there.
    constexpr float mouseLookScale = 0.02f;
    AxisBinding mouseX{"Mouse X"};
    mouseX.pointerScale = mouseLookScale;
    mouseX.padAxis = PadAxis::RightX;
    mouseX.padRate = 20; // full stick: 20 look units a second, as a brisk mouse sweep
    mouseX.pointerAxis = 0;
    AxisBinding mouseY{"Mouse Y"};
    mouseY.padAxis = PadAxis::RightY;
    mouseY.invertPad = true;
    mouseY.padRate = 20;
    mouseY.pointerAxis = 1;
    mouseY.pointerScale = -mouseLookScale; // screen Y grows downwards, looking up is positive
    AxisBinding cycle{"CycleWeapons"};
    cycle.pointerAxis = 2; // the wheel, one unit per notch
    cycle.pointerScale = 1;
    return {horizontal, vertical, mouseX, mouseY, cycle};
}

// The tables work without a store. resolved_ starts false, so the first update builds the walk.
InputAxes::InputAxes() : buttonBindings_(defaultButtonBindings()), axisBindings_(defaultAxisBindings()) {}

bool InputAxes::bindingHeld(const ButtonBinding& b, const InputState& raw) const {
    for (Key k : b.keys)
        if (raw.key(k)) return true;
    for (PointerButton p : b.pointerButtons)
        if (raw.pointer(p) && raw.pointerLocked) return true; // an unlocked click belongs to the UI
    for (PadButton p : b.padButtons)
        if (raw.pad(p)) return true;
    // The trigger is an analog reading and counts purely as a level: 0.5 is not held yet, 0.51 is.
    return b.padTrigger && raw.padAxis(*b.padTrigger) > 0.5f;
}

// Asks for press edges instead of levels, so that update can catch a press that is already over
// when the frame is read. The trigger has no edge to ask for and is left out.
bool InputAxes::bindingPressedThisFrame(const ButtonBinding& b, const InputState& raw) const {
    for (Key k : b.keys)
        if (raw.keyDown(k)) return true;
    for (PointerButton p : b.pointerButtons)
        if (raw.pointerDown(p) && raw.pointerLocked) return true;
    for (PadButton p : b.padButtons)
        if (raw.padDown(p)) return true;
    return false;
}

// Takes whichever of keys, stick and pointer is furthest from zero, not their sum, so a key held
// while pushing the stick goes no further than the stronger of the two. Pointer movement is
// already an amount per frame, so only the stick is scaled by dt.
float InputAxes::bindingValue(const AxisBinding& b, const InputState& raw, float dt) const {
    // Opposite directions cancel to 0, and a key together with its alternative counts once: D and
    // Right give 1, not 2.
    float keys = 0;
    if (raw.key(b.positive) || raw.key(b.altPositive) || (b.padPositive && raw.pad(*b.padPositive))) keys += 1;
    if (raw.key(b.negative) || raw.key(b.altNegative) || (b.padNegative && raw.pad(*b.padNegative))) keys -= 1;
    float pad = 0;
    if (b.padAxis) {
        pad = raw.padAxis(*b.padAxis) * (b.invertPad ? -1.0f : 1.0f);
        // The dead zone is tested on the deflection, before the rate. A half-pushed look stick
        // gives 0.5 * 20 / 60 = 0.17 at 60 frames a second; tested after the rate, that would fall
        // under 0.19 and be dropped.
        if (std::abs(pad) < b.deadZone) pad = 0;
        if (b.padRate > 0) pad *= b.padRate * dt;
    }
    float pointer = 0;
    if (b.pointerAxis >= 0 && raw.pointerLocked)
        pointer = (b.pointerAxis == 2 ? raw.wheel : raw.pointerDelta[b.pointerAxis]) * b.pointerScale;
    float value = keys;
    // Strictly greater, so on a tie the keys win over the pad and the pad over the pointer.
    for (float v : {pad, pointer})
        if (std::abs(v) > std::abs(value)) value = v;
    return value;
}

// Finds each binding's state and virtual value by name. operator[] creates missing entries, so a
// later setVirtualButton for a bound name finds its entry and needs no new resolve. Existing
// states are reused, so a button held across a rebuild does not get a second down edge.
void InputAxes::resolve() {
    boundButtons_.clear();
    virtualOnlyButtons_.clear();
    boundAxes_.clear();
    for (std::size_t i = 0; i < buttonBindings_.size(); ++i) {
        const std::string& name = buttonBindings_[i].name;
        boundButtons_.push_back({i, &buttons_[name], &virtualButtons_[name]});
    }
    // Virtual buttons with no binding still count.
    for (const auto& [name, held] : virtualButtons_)
        if (!hasButton(name)) virtualOnlyButtons_.push_back({&buttons_[name], &held});
    for (std::size_t i = 0; i < axisBindings_.size(); ++i) {
        const std::string& name = axisBindings_[i].name;
        boundAxes_.push_back({i, &axes_[name], &virtualAxes_[name]});
    }
    resolved_ = true;
}

void InputAxes::update(const InputState& raw, float dt) {
    // The key getters and the first-down scans answer from this copy until the next update.
    raw_ = raw;
    if (!resolved_) resolve();
    for (const auto& [index, s, virtualHeld] : boundButtons_) {
        const ButtonBinding& binding = buttonBindings_[index];
        const bool device = bindingHeld(binding, raw);
        const bool held = device || *virtualHeld;
        // Pressed and let go between two frames (a quick tap, or a slow
        // frame): both edges in this one, not held at its end.
        const bool tapped = !held && bindingPressedThisFrame(binding, raw);
        // The edge needs last frame's level, so it is taken before deviceHeld is overwritten. It
        // is separate from the combined edge: if touch already holds the button and its key goes
        // down, deviceDown is true while down stays false.
        s->deviceDown = (device && !s->deviceHeld) || tapped;
        s->deviceHeld = device;
        // A tap sets down and up together and leaves held false, so the next frame does not raise
        // up a second time.
        s->down = (held && !s->held) || tapped;
        s->up = (!held && s->held) || tapped;
        s->held = held;
    }
    // No device feeds these, so their edges come purely from the change in the virtual level
    // between two updates.
    for (const auto& [s, virtualHeld] : virtualOnlyButtons_) {
        const bool held = *virtualHeld;
        s->down = held && !s->held;
        s->up = !held && s->held;
        s->held = held;
    }
    for (const auto& [index, s, virtualValue] : boundAxes_) {
        const AxisBinding& b = axisBindings_[index];
        const float device = bindingValue(b, raw, dt);
        // The stronger of virtual and device input wins, and the device wins a tie.
        const float value = std::abs(*virtualValue) > std::abs(device) ? *virtualValue : device;
        // Movement can pass 1 in a single frame: 100 counts at 0.02 make 2 units, and a clamp
        // would lose half of that sweep.
        if (b.pointerAxis >= 0) {
            s->raw = value; // mouse look is not clamped nor smoothed
            s->smoothed = value;
            s->deviceRaw = device;
            continue;
        }
        s->raw = glm::clamp(value, -1.0f, 1.0f);
        s->deviceRaw = glm::clamp(device, -1.0f, 1.0f);
        // Smoothing towards the raw value; turning round snaps through zero.
        if (s->raw != 0 && s->smoothed != 0 && (s->raw > 0) != (s->smoothed > 0)) s->smoothed = 0;
        // A resting input uses gravity, any other uses sensitivity. At 3 units a second and 60
        // frames a second the step is 0.05, so a held key takes about 20 frames from 0 to 1. On a
        // reversal from 1 to -1 the snap to zero and the first step, to -0.05, happen in the same
        // update.
        const float rate = s->raw == 0 ? b.gravity : b.sensitivity;
        s->smoothed = moveTowards(s->smoothed, s->raw, rate * dt);
    }
}

// An unknown name, or any name before the first update, gives 0. This and the getters below use
// find so that a query adds no entry, and std::less<> lets it compare the string_view without
// building a string.
float InputAxes::getAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0 : it->second.smoothed;
}

float InputAxes::getAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0 : it->second.raw;
}

bool InputAxes::getButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.held;
}

bool InputAxes::getButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}

bool InputAxes::getButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.up;
}

bool InputAxes::getDeviceButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.deviceHeld;
}

bool InputAxes::getDeviceButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.deviceDown;
}

float InputAxes::getDeviceAxisRaw(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? 0 : it->second.deviceRaw;
}

// Remembers each unknown name so that a query repeated every frame does not flood the log. The
// const key getters come through here, which is why the list is mutable.
std::optional<Key> InputAxes::knownKey(std::string_view name) const {
    if (auto key = keyFromName(name)) return key;
    if (std::find(unknownKeyNames_.begin(), unknownKeyNames_.end(), name) == unknownKeyNames_.end()) {
        unknownKeyNames_.emplace_back(name);
        Log::warning("Input: no key is named \"{}\"", name);
    }
    return std::nullopt;
}

bool InputAxes::getKey(std::string_view name) const {
    auto key = knownKey(name);
    return key && raw_.key(*key);
}

bool InputAxes::getKeyDown(std::string_view name) const {
    auto key = knownKey(name);
    return key && raw_.keyDown(*key);
}

// When several keys go down in one frame the lowest enum value wins, not the earliest press. The
// scan starts at 1, so entry 0 is never reported.
std::optional<Key> InputAxes::firstKeyDown() const {
    for (std::size_t i = 1; i < static_cast<std::size_t>(Key::Count); ++i)
        if (raw_.keys.down[i]) return static_cast<Key>(i);
    return std::nullopt;
}

std::optional<PadButton> InputAxes::firstPadButtonDown() const {
    for (std::size_t i = 0; i < static_cast<std::size_t>(PadButton::Count); ++i)
        if (raw_.padButtons.down[i]) return static_cast<PadButton>(i);
    return std::nullopt;
}

bool InputAxes::hasButton(std::string_view name) const { return findButtonBinding(name) != nullptr; }
bool InputAxes::hasAxis(std::string_view name) const { return findAxisBinding(name) != nullptr; }

// The result points into the table itself, so it must not be kept across useStore, resetBindings
// or an edit that resizes the table.
const ButtonBinding* InputAxes::findButtonBinding(std::string_view name) const {
    for (const auto& b : buttonBindings_)
        if (b.name == name) return &b;
    return nullptr;
}

const AxisBinding* InputAxes::findAxisBinding(std::string_view name) const {
    for (const auto& b : axisBindings_)
        if (b.name == name) return &b;
    return nullptr;
}

namespace {

// A new name has to join the per-frame walk; a known one is only a store.
template <class T>
void setByName(std::map<std::string, T, std::less<>>& values, std::string_view name, T value, bool& resolved) {
    if (auto it = values.find(name); it != values.end()) {
        it->second = value;
        return;
    }
    values.emplace(std::string(name), value);
    resolved = false;
}

} // namespace

// Only stores the level. Edges appear when update next runs, so of several calls between two
// updates the last one counts.
void InputAxes::setVirtualButton(std::string_view name, bool held) {
    setByName(virtualButtons_, name, held, resolved_);
}
void InputAxes::setVirtualAxis(std::string_view name, float value) { setByName(virtualAxes_, name, value, resolved_); }
// A button held this way gets its up edge at the next update, unless a device still holds it.
void InputAxes::clearVirtual() {
    // Zeroed, not erased: the per-frame walk points at these values.
    for (auto& [name, held] : virtualButtons_) held = false;
    for (auto& [name, value] : virtualAxes_) value = 0;
}

// --- the binding table and its store ---

namespace {

// Returns a pointer into the caller's vector, so callers keep the default table in a local for as
// long as they use the result.
template <class B>
const B* defaultOf(const std::vector<B>& defaults, std::string_view name) {
    for (const auto& b : defaults)
        if (b.name == name) return &b;
    return nullptr;
}

} // namespace

// store_ is set before loadBindings, which uses it without a null check. The defaults come back
// first because loading only overlays the entries it finds; changes made under an earlier store
// would otherwise linger.
void InputAxes::useStore(PrefsStore* store) {
    store_ = store;
    if (!store_) return;
    buttonBindings_ = defaultButtonBindings();
    axisBindings_ = defaultAxisBindings();
    loadBindings();
    // An earlier edit through buttonBindings() may have changed the length or order of the table,
    // so the old indices cannot be trusted to fit the new one.
    resolved_ = false;
}

void InputAxes::loadBindings() {
    auto warn = [](const std::string& name, const std::string& why) {
        Log::warning("Input: the saved binding of {} cannot be read ({}); using the default", name, why);
    };
    // b is both the base for fields absent from the text and the target. It is assigned only after
    // a complete read, so a bad entry leaves the default whole.
    for (auto& b : buttonBindings_) {
        const std::string key = storeKey(b.name);
        if (!store_->has(key)) continue;
        std::string error;
        if (auto loaded = buttonBindingFromText(store_->getString(key), b, &error)) b = *loaded;
        else warn(b.name, error);
    }
    for (auto& b : axisBindings_) {
        const std::string key = storeKey(b.name);
        if (!store_->has(key)) continue;
        std::string error;
        if (auto loaded = axisBindingFromText(store_->getString(key), b, &error)) b = *loaded;
        else warn(b.name, error);
    }
}

void InputAxes::save(std::string_view name, bool isDefault, const std::string& text) {
    // Without a store a rebinding still works, but lasts only as long as this object's table.
    if (!store_) return;
    if (isDefault) store_->deleteKey(storeKey(name));
    else store_->setString(storeKey(name), text);
}

// Replaces the entry in place. Its name is the same, so the walk's index and pointers still fit
// and no resolve is needed; the new inputs count from the next update.
bool InputAxes::setButtonBinding(ButtonBinding binding) {
    auto it =
        std::find_if(buttonBindings_.begin(), buttonBindings_.end(), [&](auto& b) { return b.name == binding.name; });
    if (it == buttonBindings_.end()) {
        Log::warning("Input: there is no button named {} to bind", binding.name);
        return false;
    }
    *it = std::move(binding);
    const auto defaults = defaultButtonBindings();
    // binding has been moved from, so the name is read from the table entry. d is null for a name
    // added through buttonBindings(), which has no default to match, and such a binding is written
    // out.
    const ButtonBinding* d = defaultOf(defaults, it->name);
    save(it->name, d && *d == *it, bindingToText(*it));
    return true;
}

bool InputAxes::setAxisBinding(AxisBinding binding) {
    auto it = std::find_if(axisBindings_.begin(), axisBindings_.end(), [&](auto& b) { return b.name == binding.name; });
    if (it == axisBindings_.end()) {
        Log::warning("Input: there is no axis named {} to bind", binding.name);
        return false;
    }
    *it = std::move(binding);
    const auto defaults = defaultAxisBindings();
    // The comparison covers every field exactly, so even a tiny change to pointerScale makes the
    // binding a saved one.
    const AxisBinding* d = defaultOf(defaults, it->name);
    save(it->name, d && *d == *it, bindingToText(*it));
    return true;
}

void InputAxes::resetBindings() {
    buttonBindings_ = defaultButtonBindings();
    axisBindings_ = defaultAxisBindings();
    resolved_ = false;
    if (!store_) return;
    // The names come from the fresh default tables, so a saved entry under any other name stays in
    // the store.
    for (const auto& b : buttonBindings_) store_->deleteKey(storeKey(b.name));
    for (const auto& b : axisBindings_) store_->deleteKey(storeKey(b.name));
}

} // namespace engine
