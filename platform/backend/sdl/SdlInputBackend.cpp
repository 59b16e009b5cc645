/*
 * Turns SDL's queued events into the game's InputState, once per call of poll. Each poll first
 * lets go of the presses held over from the last one, then drains the event queue and hands mouse,
 * finger and controller events to Impl, which writes into the state. The small functions at the
 * top translate SDL codes and window coordinates into the game's own; what they cannot map is
 * dropped. Impl keeps what must outlive a poll: open controllers, finger ids and releases still
 * due. The pointer lock runs beside this: setPointerLocked asks for it, and poll gives it up when
 * the focus goes.
 */
#include "platform/backend/sdl/SdlInputBackend.h"

#include "platform/backend/sdl/WindowPixels.h"
#include "platform/core/Log.h"
#include "platform/input/InputState.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <bitset>
#include <map>
#include <vector>

namespace engine {

namespace {

// Keys by their place on the keyboard, so WASD stays WASD on every layout.
Key keyOf(SDL_Scancode code) {
    // The three ranges count on the letters, 1 to 9 and F1 to F12 being consecutive and in the
    // same order in Key as in SDL: D is 3 past A in SDL, so it gives Key::A + 3. Reordering Key
    // would break this silently.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
    // SDL numbers 0 after 9, not before 1, so it cannot join the range above.
    case SDL_SCANCODE_0: return Key::Num0;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: return Key::Return;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_TAB: return Key::Tab;
    case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
    case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT: return Key::RightShift;
    case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
    case SDL_SCANCODE_LALT: return Key::LeftAlt;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    // poll drops Key::None, so an unmapped key never reaches the state's switches.
    default: return Key::None;
    }
}

// On false `out` is left unwritten, and the callers pass an uninitialised variable, so the result
// must be tested before `out` is read. The same holds for padButtonOf and padAxisOf.
bool pointerButtonOf(Uint8 button, PointerButton& out) {
    switch (button) {
    case SDL_BUTTON_LEFT: out = PointerButton::Left; return true;
    case SDL_BUTTON_RIGHT: out = PointerButton::Right; return true;
    case SDL_BUTTON_MIDDLE: out = PointerButton::Middle; return true;
    default: return false;
    }
}

bool padButtonOf(Uint8 button, PadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = PadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = PadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = PadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = PadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DpadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DpadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DpadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DpadRight; return true;
    default: return false;
    }
}

bool padAxisOf(Uint8 axis, PadAxis& out) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: out = PadAxis::LeftX; return true;
    case SDL_CONTROLLER_AXIS_LEFTY: out = PadAxis::LeftY; return true;
    case SDL_CONTROLLER_AXIS_RIGHTX: out = PadAxis::RightX; return true;
    case SDL_CONTROLLER_AXIS_RIGHTY: out = PadAxis::RightY; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: out = PadAxis::LeftTrigger; return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: out = PadAxis::RightTrigger; return true;
    default: return false;
    }
}

// The window an event belongs to, or the focused one.
SDL_Window* windowOf(Uint32 windowId) {
    // An id of 0, or one whose window no longer exists, falls through to the window under the
    // mouse, then to the one with the keyboard. The result can still be null.
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) return w;
    if (SDL_Window* w = SDL_GetMouseFocus()) return w;
    return SDL_GetKeyboardFocus();
}

// Drawable pixels per window coordinate (above 1 on high-density screens).
Vec2 pixelScale(Uint32 windowId) {
    SDL_Window* w = windowOf(windowId);
    if (!w) return Vec2{1};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    const Vec2 pixels = windowPixels(w);
    // A window without a size yields a scale of 1 rather than a division by zero. Otherwise a
    // window 1280 wide with 2560 pixels across gives 2.
    if (ww <= 0 || wh <= 0 || pixels.x <= 0 || pixels.y <= 0) return Vec2{1};
    return {pixels.x / static_cast<float>(ww), pixels.y / static_cast<float>(wh)};
}

// SDL reports fingers as fractions of the window, not in window coordinates, so they need the
// whole size in pixels where the mouse needs only pixelScale.
Vec2 drawableSize(Uint32 windowId) {
    SDL_Window* w = windowOf(windowId);
    const Vec2 pixels = windowPixels(w);
    if (pixels.x <= 0 || pixels.y <= 0) return {1280, 720}; // no window: the game's default size
    return pixels;
}

// Sint16 reaches one further down than up: -32768 / 32767 is just below -1, which the clamp cuts
// off.
float stickValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// Goes straight to the switches, past ShortPresses, so the release counts at once even for a press
// made in the same frame.
template <class Buttons>
void releaseAll(Buttons& buttons) {
    for (std::size_t i = 0; i < buttons.held.size(); ++i) buttons.set(i, false);
}

// Keys and buttons pressed and let go between two frames are let go at the
// next one instead: held for a frame, a tap shorter than a frame still
// reaches what reads it as held (the weapons' fire, the jump, the reload).
template <std::size_t N>
struct ShortPresses {
    // A set bit means the real key or button is already up while the state still shows it held.
    std::bitset<N> releaseNextFrame;

    void set(SwitchSet<N>& buttons, std::size_t i, bool pressed) {
        // A press and release in one poll: the press sets the switch, the release finds `down` and
        // only marks the bit, and releaseDue lets go at the next poll. A second press in the same
        // poll clears the mark again, so a key that ends up held stays held.
        releaseNextFrame[i] = !pressed && buttons.down[i]; // down in this same frame
        if (!releaseNextFrame[i]) buttons.set(i, pressed);
    }
    void releaseDue(SwitchSet<N>& buttons) {
        for (std::size_t i = 0; i < N; ++i)
            if (releaseNextFrame[i]) buttons.set(i, false);
        releaseNextFrame.reset();
    }
};

} // namespace

// Owns the controller handles and closes them when destroyed, which has to happen while SDL's
// controller subsystem is still running.
struct SdlInputBackend::Impl {
    std::vector<SDL_GameController*> controllers; // the first one feeds the state
    std::map<SDL_FingerID, int> fingers;          // device finger -> the game's touch id
    ShortPresses<static_cast<std::size_t>(Key::Count)> keys;
    ShortPresses<static_cast<std::size_t>(PointerButton::Count)> pointerButtons;
    ShortPresses<static_cast<std::size_t>(PadButton::Count)> padButtons;

    ~Impl() {
        for (auto* c : controllers) SDL_GameControllerClose(c);
    }

    SDL_JoystickID activeId() const {
        // -1 is no valid instance id in SDL, so with no controller open no event matches.
        return controllers.empty() ? -1 : SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controllers.front()));
    }

    // Takes SDL's device index, which shifts as devices come and go; everything after opening
    // compares instance ids, which stay with a device while it is connected.
    void open(int deviceIndex) {
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        for (auto* known : controllers)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(known)) == id) {
                SDL_GameControllerClose(c); // already open: drop the extra reference
                return;
            }
        // Added at the back, so a newly connected pad never takes over from the one in use.
        controllers.push_back(c);
        const char* name = SDL_GameControllerName(c);
        Log::info("Input: game controller connected: {}", name ? name : "unnamed");
    }

    // True when the active controller was the one removed.
    bool close(SDL_JoystickID id) {
        // Asked before the erase, since activeId reads the front of the list. With pads 3 and 5
        // open, removing 3 returns true and makes 5 the active one; removing 5 returns false.
        const bool wasActive = id == activeId();
        for (auto it = controllers.begin(); it != controllers.end(); ++it)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
                SDL_GameControllerClose(*it);
                controllers.erase(it);
                break;
            }
        return wasActive;
    }

    void mouse(InputState& state, const SDL_Event& e, bool locked);
    void finger(InputState& state, const SDL_Event& e);
    void pad(InputState& state, const SDL_Event& e);

    // Also records a new finger in `fingers`, so whoever ends the touch must erase it there, as
    // finger() does.
    int touchId(const InputState& state, SDL_FingerID finger) {
        if (auto it = fingers.find(finger); it != fingers.end()) return it->second;
        // The smallest id no current touch uses (ended ones still count this frame).
        int id = 0;
        // Both lists count: an ended touch may still be in the state after its finger left
        // `fingers`. With ids 0 and 2 taken, a new finger gets 1.
        while (std::any_of(state.touches.begin(), state.touches.end(), [id](const Touch& t) { return t.id == id; }) ||
               std::any_of(fingers.begin(), fingers.end(), [id](const auto& f) { return f.second == id; }))
            ++id;
        fingers[finger] = id;
        return id;
    }
};

SdlInputBackend::SdlInputBackend() : impl_(std::make_unique<Impl>()) {
    // A touch screen should not also click as a mouse: touches reach the UI themselves.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A failure is only logged; construction goes on.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0)
        Log::error("Input: SDL cannot start its event and controller handling: {}", SDL_GetError());
}

SdlInputBackend::~SdlInputBackend() {
    if (locked_) SDL_SetRelativeMouseMode(SDL_FALSE);
    // The controllers must be closed before the subsystem that serves them is shut down, hence the
    // explicit reset ahead of the quit.
    impl_.reset();
    SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

int SdlInputBackend::controllerCount() const { return static_cast<int>(impl_->controllers.size()); }

void SdlInputBackend::setPointerLocked(bool locked) {
    if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0 && locked)
        Log::warning("Input: pointer lock is not available: {}", SDL_GetError());
#ifdef __EMSCRIPTEN__
    // A browser grants the lock for a moment after the click that asked for
    // it; SDL's own request would wait for the next click. It may refuse one
    // asked with no click or key behind it (a resume from the pad): noted, so
    // the game lets go too and the next click takes the lock instead of firing.
    if (locked)
        EM_ASM({
            if (!Module.canvas.requestPointerLock) return;
            if (!Module.lockRefusalHeard) {
                // Module outlives this call, so the flag keeps the listener from being added again
                // at each request.
                Module.lockRefusalHeard = true;
                document.addEventListener('pointerlockerror', function() { Module.lockRefused = true; });
            }
            Module.lockRefused = false;
            var asked = Module.canvas.requestPointerLock();
            if (asked && asked.catch) asked.catch(function() { Module.lockRefused = true; });
        });
#endif
    // Holds what was asked for, not what was granted: a browser answers the request only later.
    locked_ = locked;
    // Until poll has seen the canvas hold the pointer, a missing lock counts as not yet granted
    // rather than lost; only a noted refusal ends it sooner.
    browserHeldLock_ = false;
}

void SdlInputBackend::poll(InputState& state) {
    Impl& s = *impl_;
#ifdef __EMSCRIPTEN__
    // The browser frees the pointer on its own (its Escape always does,
    // whatever the game makes of the key): the lock follows, so the next
    // click on the view takes it back instead of firing.
    if (EM_ASM_INT({ return document.pointerLockElement === Module.canvas ? 1 : 0; })) browserHeldLock_ = true;
    else if (locked_ && (browserHeldLock_ || EM_ASM_INT({ return Module.lockRefused ? 1 : 0; })))
        setPointerLocked(false);
#endif
    // Has to come before the event loop: after it, a tap read in this poll would be let go at once
    // and never be seen as held.
    s.keys.releaseDue(state.keys);
    s.pointerButtons.releaseDue(state.pointerButtons);
    s.padButtons.releaseDue(state.padButtons);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // Only noted; the rest of the queue is still handled.
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The player went elsewhere: the pointer is theirs again.
                state.focusLost = true;
                if (locked_) setPointerLocked(false);
                releaseAll(state.keys);
                releaseAll(state.pointerButtons);
                releaseAll(state.padButtons);
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats the key-down event while a key is held; only the first is a press.
            if (e.key.repeat) break;
            if (const Key k = keyOf(e.key.keysym.scancode); k != Key::None)
                s.keys.set(state.keys, static_cast<std::size_t>(k), e.type == SDL_KEYDOWN);
            state.touchLastUsed = false;
            break;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            s.mouse(state, e, locked_);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            s.finger(state, e);
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
        case SDL_CONTROLLERAXISMOTION:
            s.pad(state, e);
            break;
        default:
            break;
        }
    }
    // Set after the loop, so that pads added or removed and a lock dropped during this poll
    // already show.
    state.padConnected = !s.controllers.empty();
    state.pointerLocked = locked_;
}

// Skips the mouse events SDL makes up from touches, which finger() handles, and brings positions
// from window coordinates to pixels. Of the mouse events only a mapped button clears
// touchLastUsed; motion and wheel leave it.
void SdlInputBackend::Impl::mouse(InputState& state, const SDL_Event& e, bool locked) {
    switch (e.type) {
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        const Vec2 scale = pixelScale(e.motion.windowID);
        state.pointerPosition = Vec2{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)} * scale;
        // Added up, since one poll can bring several motion events.
        state.pointerDelta += Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)} * scale;
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        PointerButton b;
        if (!pointerButtonOf(e.button.button, b)) break;
        const Vec2 scale = pixelScale(e.button.windowID);
        // While the pointer is locked, a click leaves the position as it was.
        if (!locked) state.pointerPosition = Vec2{static_cast<float>(e.button.x), static_cast<float>(e.button.y)} * scale;
        pointerButtons.set(state.pointerButtons, static_cast<std::size_t>(b), e.type == SDL_MOUSEBUTTONDOWN);
        state.touchLastUsed = false;
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        const float y = e.wheel.preciseY;
        // A flipped wheel reports the opposite sign, so it is turned back: -1 flipped adds 1.
        // preciseY keeps the fractions of smooth scrolling.
        state.wheel += e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -y : y;
        break;
    }
    default:
        break;
    }
}

// Finds or starts the touch for this finger, moves it and, on lifting, marks it ended. A finger at
// (0.5, 0.25) in a 1280 by 720 view lands at (640, 180).
void SdlInputBackend::Impl::finger(InputState& state, const SDL_Event& e) {
    state.touchLastUsed = true;
    const int id = touchId(state, e.tfinger.fingerId);
    const Vec2 at = Vec2{e.tfinger.x, e.tfinger.y} * drawableSize(e.tfinger.windowID);
    // Ended touches are passed over, so a finished one is never moved or revived.
    auto it = std::find_if(state.touches.begin(), state.touches.end(),
                           [id](const Touch& t) { return t.id == id && !t.ended; });
    if (it == state.touches.end()) {
        if (e.type == SDL_FINGERUP) {
            // A lift with no live touch has nothing to end, but touchId has just given the finger
            // an id, which must not stay taken.
            fingers.erase(e.tfinger.fingerId);
            return;
        }
        // A finger already down before its first event still counts as a new touch.
        state.touches.push_back(Touch{id, at, true, false});
        // push_back may move the list's storage, so the iterator is taken anew.
        it = std::prev(state.touches.end());
    }
    it->position = at;
    if (e.type == SDL_FINGERUP) {
        // The touch stays in the list so that its end can be read, while the finger's id mapping
        // goes. A finger that taps twice in one poll therefore gives two touches with different
        // ids.
        it->ended = true;
        fingers.erase(e.tfinger.fingerId);
    }
}

void SdlInputBackend::Impl::pad(InputState& state, const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // `which` is a device index here, but an instance id in the removal event and in the
        // button and axis events below.
        open(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        // Losing a pad other than the active one changes nothing in the state, as its input never
        // got there.
        if (close(e.cdevice.which)) {
            // The pad in hand is gone: nothing of it stays held.
            releaseAll(state.padButtons);
            state.padAxes.fill(0);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        PadButton b;
        // Only the active pad counts; events from the others are dropped, here and for the axes.
        if (e.cbutton.which == activeId() && padButtonOf(e.cbutton.button, b))
            padButtons.set(state.padButtons, static_cast<std::size_t>(b), e.type == SDL_CONTROLLERBUTTONDOWN);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        PadAxis a;
        if (e.caxis.which != activeId() || !padAxisOf(e.caxis.axis, a)) break;
        // Triggers rest at 0 and run one way, so they are kept from 0 to 1, while sticks run from
        // -1 to 1: a value of 32767 gives 1 on either, -32768 gives -1 on a stick only.
        const bool trigger = a == PadAxis::LeftTrigger || a == PadAxis::RightTrigger;
        state.padAxes[static_cast<std::size_t>(a)] =
            trigger ? std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, 0.0f, 1.0f) : stickValue(e.caxis.value);
        break;
    }
    default:
        break;
    }
}

} // namespace engine
