// SDL's device events become the raw input state and the named buttons and
// axes the game reads: key edges and holds, mouse motion and clicks (which
// reach UI buttons), pointer lock, touches, a game controller, focus loss
// and the window's close button.
#include "platform/backend/sdl/SdlInputBackend.h"
#include "platform/backend/sdl/SdlVideoBackend.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/CaseName.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// Tests queue made-up SDL events, call frame() so that the engine reads them through the backend,
// then look at raw() or the named input. Nothing queued shows before the next frame().
struct SdlInput : testing::Test {
    // Static, since it runs while the fixture's members are still being initialised. The driver is
    // chosen before the window is created because SDL reads the variable when its video starts.
    static std::unique_ptr<SdlVideoBackend> openWindow() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowConfig config;
        config.vsync = false;
        return SdlVideoBackend::create(config);
    }

    // The order of these members matters. The window opens first, as its id is read below, and
    // members are destroyed in reverse, so the engine goes before the backend and the window it
    // points to.
    std::unique_ptr<SdlVideoBackend> video = openWindow();
    SdlInputBackend input;
    Engine engine;
    Uint32 window = video ? video->windowId() : 0;

    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // for a window themselves.
        ASSERT_TRUE(video);
        engine.setVideo(video.get());
        engine.setInputBackend(&input);
        // Pumping first moves what the system still holds into SDL's queue, so that the flush
        // drops that as well.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // whatever the window itself queued
    }

    void frame() { engine.frame(1.0f / 60.0f); }
    const InputState& raw() { return engine.rawInput(); }

    // SDL copies the event into its queue, so a local one will do. The assertion leaves only this
    // helper, not the test that called it.
    void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // Fills in the scancode and leaves the key symbol at zero, so a backend that went by the
    // symbol would recognise none of these keys.
    void key(SDL_Scancode code, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = window;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.scancode = code;
        push(e);
    }
    // Position and relative motion are sent as given and need not agree, which lets a test move a
    // locked pointer that stays in place.
    void motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = window;
        e.motion.x = x, e.motion.y = y, e.motion.xrel = dx, e.motion.yrel = dy;
        push(e);
    }
    void button(Uint8 which, bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = window;
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x, e.button.y = y;
        push(e);
    }
    // An event of the simulated controller's, as a real pad sends one.
    void padButton(Uint8 which, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        // Controller events carry the joystick's instance id, not its device index, so attachPad
        // must have succeeded first.
        e.cbutton.which = SDL_JoystickInstanceID(pad);
        e.cbutton.button = which;
        e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    // A simulated game controller, opened by the backend at the next frame;
    // null (and `why` says so) where SDL cannot make one.
    SDL_Joystick* attachPad(std::string& why) {
        // The offscreen window never has the focus a player's window would.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        SDL_VirtualJoystickDesc desc;
        // Clears the fields not set below, among them the callbacks, which SDL would otherwise
        // read as garbage.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // As many axes and buttons as SDL's controller layout has, so a test can use the
        // controller constants as the joystick's own axis and button numbers.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        padIndex = SDL_JoystickAttachVirtualEx(&desc);
        if (padIndex < 0) {
            why = std::string("SDL cannot simulate a controller here: ") + SDL_GetError();
            return nullptr;
        }
        // SDL opens a joystick as a controller only if it has a mapping. The index is kept on this
        // way out, so TearDown still detaches the device.
        if (!SDL_IsGameController(padIndex)) {
            why = "the simulated joystick has no controller mapping";
            return nullptr;
        }
        return pad = SDL_JoystickOpen(padIndex);
    }
    // Closes the handle before its device is removed. Resetting both members makes a second call
    // harmless, as when a test unplugs the pad itself and TearDown follows.
    void detachPad() {
        if (pad) SDL_JoystickClose(pad);
        if (padIndex >= 0) SDL_JoystickDetachVirtual(padIndex);
        pad = nullptr;
        padIndex = -1;
    }
    void TearDown() override { detachPad(); }
    int padIndex = -1;
    SDL_Joystick* pad = nullptr;

    // SDL gives touch positions as fractions of the window, from 0 to 1. The fingers share one
    // touch device and are told apart by their finger id.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 1;
        e.tfinger.fingerId = id;
        e.tfinger.x = x, e.tfinger.y = y;
        e.tfinger.windowID = window;
        push(e);
    }
};

TEST_F(SdlInput, KeyGoesDownOnOneFrameStaysHeldAndComesUp) {
    key(SDL_SCANCODE_SPACE, true);
    frame();
    EXPECT_TRUE(raw().keyDown(Key::Space));
    EXPECT_TRUE(engine.input().getButtonDown("Jump"));
    EXPECT_TRUE(engine.input().getKeyDown(Key::Space));

    // Held, and the keyboard's own repeats make no new edge.
    key(SDL_SCANCODE_SPACE, true, true);
    frame();
    EXPECT_TRUE(raw().key(Key::Space));
    EXPECT_FALSE(raw().keyDown(Key::Space));
    EXPECT_TRUE(engine.input().getButton("Jump"));
    EXPECT_FALSE(engine.input().getButtonDown("Jump"));

    key(SDL_SCANCODE_SPACE, false);
    frame();
    EXPECT_FALSE(raw().key(Key::Space));
    EXPECT_TRUE(raw().keyUp(Key::Space));
    EXPECT_TRUE(engine.input().getButtonUp("Jump"));
}

TEST_F(SdlInput, KeysAreReadByTheirPlaceOnTheKeyboard) {
    struct Case {
        SDL_Scancode code;
        Key key;
    };
    // The keypad's Enter arrives as Return: two places on the keyboard may stand for one key.
    const Case cases[] = {{SDL_SCANCODE_W, Key::W},           {SDL_SCANCODE_A, Key::A},
                          {SDL_SCANCODE_0, Key::Num0},        {SDL_SCANCODE_9, Key::Num9},
                          {SDL_SCANCODE_F12, Key::F12},       {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
                          {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_KP_ENTER, Key::Return}};
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetScancodeName(c.code));
        key(c.code, true);
        frame();
        EXPECT_TRUE(raw().keyDown(c.key));
        // Released before the next case, so that no key is still held when the count at the end
        // expects none.
        key(c.code, false);
        frame();
    }
    // Keys the game has no name for change nothing.
    key(SDL_SCANCODE_CAPSLOCK, true);
    frame();
    EXPECT_EQ(std::count(raw().keys.held.begin(), raw().keys.held.end(), true), 0);
}

TEST_F(SdlInput, MouseMotionMovesThePointerAndLockTurnsItIntoLook) {
    motion(300, 200, 5, -3);
    motion(310, 196, 10, -4);
    frame();
    // The position is that of the last motion, while the delta is the sum: 5 + 10 = 15 and -3 - 4
    // = -7.
    EXPECT_EQ(raw().pointerPosition, Vec2(310, 196));
    EXPECT_EQ(raw().pointerDelta, Vec2(15, -7)); // every motion of the frame adds up
    EXPECT_EQ(engine.input().getAxisRaw("Mouse X"), 0) << "an unlocked pointer belongs to the UI";

    // A frame without motion must clear the delta, or the pointer would seem to keep moving.
    frame();
    EXPECT_EQ(raw().pointerDelta, Vec2(0, 0));

    input.setPointerLocked(true);
    // The position is unchanged and only the relative motion says 5, so the look has to come from
    // the latter.
    motion(310, 196, 5, 0);
    frame();
    EXPECT_TRUE(raw().pointerLocked);
    EXPECT_FLOAT_EQ(engine.input().getAxisRaw("Mouse X"), 5 * engine.input().findAxisBinding("Mouse X")->pointerScale);
    input.setPointerLocked(false);
    frame();
    EXPECT_FALSE(raw().pointerLocked);
}

TEST_F(SdlInput, MouseClickReachesAUiButton) {
    GameObject& canvas = engine.createObject("Canvas");
    canvas.addComponent<Canvas>();
    GameObject& b = engine.createObject("Button", &canvas.transform());
    // Covers x from 100 to 300 and y from 100 to 180: the first press and release both fall
    // inside, the later release at 600, 600 outside.
    b.addComponent<RectTransform>().place({0, 0}, {100, 100}, {200, 80}, {0, 0});
    b.addComponent<Image>();
    int clicks = 0;
    b.addComponent<Button>().onClick().addListener([&] { ++clicks; });

    button(SDL_BUTTON_LEFT, true, 150, 130);
    frame();
    EXPECT_TRUE(raw().pointerDown(PointerButton::Left));
    EXPECT_EQ(raw().pointerPosition, Vec2(150, 130));
    button(SDL_BUTTON_LEFT, false, 160, 140);
    frame();
    EXPECT_EQ(clicks, 1);

    // Pressed over the button, released away from it: no click.
    button(SDL_BUTTON_LEFT, true, 150, 130);
    frame();
    button(SDL_BUTTON_LEFT, false, 600, 600);
    frame();
    EXPECT_EQ(clicks, 1);
}

// A press let go before the next frame (a quick tap, or a slow frame): held
// for that one frame, so what reads the button as held (the weapons' fire,
// the jump, the minigun's reload) still sees it, and let go at the next.
struct ShortPress {
    const char* name;
    const char* button; // the game's name for it
    enum class Device { Mouse, Keyboard, Pad } device;
    int code; // SDL's button or scancode
};
// GoogleTest finds this by its name and prints the case's name with it instead of the struct's
// bytes.
void PrintTo(const ShortPress& p, std::ostream* out) { *out << p.name; }

struct SdlShortPress : SdlInput, testing::WithParamInterface<ShortPress> {
    // Sends the case's code through the helper for its device, since the same number means a mouse
    // button, a scancode or a pad button depending on it.
    void press(bool down) {
        const ShortPress& p = GetParam();
        switch (p.device) {
        case ShortPress::Device::Mouse: button(static_cast<Uint8>(p.code), down, 0, 0); break;
        case ShortPress::Device::Keyboard: key(static_cast<SDL_Scancode>(p.code), down); break;
        case ShortPress::Device::Pad: padButton(static_cast<Uint8>(p.code), down); break;
        }
    }
};

TEST_P(SdlShortPress, IsHeldForThatFrame) {
    const char* name = GetParam().button;
    if (GetParam().device == ShortPress::Device::Pad) {
        std::string why;
        // The skip has to stand in the test body, because it returns from the function it is in.
        if (!attachPad(why)) GTEST_SKIP() << why;
    }
    input.setPointerLocked(true); // a click on the unlocked window belongs to the UI
    frame();
    // The frame just run is what lets the backend open the pad, so its count can be checked from
    // here on.
    ASSERT_EQ(GetParam().device == ShortPress::Device::Pad, input.controllerCount() == 1);
    // Repeated, so that a release carried over from one tap would show if it spoiled the next.
    for (int tap = 0; tap < 3; ++tap) {
        press(true);
        press(false);
        frame();
        EXPECT_TRUE(engine.input().getButtonDown(name)) << "tap " << tap;
        EXPECT_TRUE(engine.input().getButton(name)) << "tap " << tap;
        // No event arrives for this frame. The release queued with the press is what takes effect
        // now.
        frame();
        EXPECT_FALSE(engine.input().getButton(name)) << "tap " << tap;
        EXPECT_TRUE(engine.input().getButtonUp(name)) << "tap " << tap;
    }
    // Down, up and down again between two frames: still held after.
    press(true);
    press(false);
    press(true);
    frame();
    // The second frame is the one that matters: a release put off from the first must not let go a
    // button whose last event was a press.
    frame();
    EXPECT_TRUE(engine.input().getButton(name));
    press(false);
    frame();
    EXPECT_FALSE(engine.input().getButton(name));
    input.setPointerLocked(false);
}

using Device = ShortPress::Device;
INSTANTIATE_TEST_SUITE_P(SdlInput, SdlShortPress,
                         testing::Values(ShortPress{"mouse click fires", "Fire1", Device::Mouse, SDL_BUTTON_LEFT},
                                         ShortPress{"space jumps", "Jump", Device::Keyboard, SDL_SCANCODE_SPACE},
                                         ShortPress{"R reloads", "Reload", Device::Keyboard, SDL_SCANCODE_R},
                                         ShortPress{"pad A jumps", "Jump", Device::Pad, SDL_CONTROLLER_BUTTON_A},
                                         ShortPress{"pad X reloads", "Reload", Device::Pad, SDL_CONTROLLER_BUTTON_X}),
                         testing_support::CaseName{});

TEST_F(SdlInput, TouchesBeginMoveAndEndInWindowPixels) {
    finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f);
    frame();
    ASSERT_EQ(raw().touches.size(), 1u);
    const int id = raw().touches[0].id;
    EXPECT_TRUE(raw().touches[0].began);
    // 0.25 of 1280 is 320 and 0.5 of 720 is 360.
    EXPECT_EQ(raw().touches[0].position, Vec2(320, 360));

    finger(SDL_FINGERDOWN, 91, 0.5f, 0.5f); // a second finger
    finger(SDL_FINGERMOTION, 77, 0.5f, 0.25f);
    frame();
    ASSERT_EQ(raw().touches.size(), 2u);
    EXPECT_FALSE(raw().touches[0].began);
    EXPECT_EQ(raw().touches[0].position, Vec2(640, 180));
    // Ids are compared with each other and not with SDL's finger ids, so the engine is free to
    // number touches its own way.
    EXPECT_NE(raw().touches[1].id, id);

    finger(SDL_FINGERUP, 77, 0.5f, 0.25f);
    frame();
    EXPECT_TRUE(raw().touches[0].ended);
    // An ended touch stays in the list for the one frame that reports its end, then goes, leaving
    // the second finger.
    frame();
    ASSERT_EQ(raw().touches.size(), 1u);

    // A tap inside one frame still begins and ends.
    finger(SDL_FINGERDOWN, 5, 0.1f, 0.1f);
    finger(SDL_FINGERUP, 5, 0.1f, 0.1f);
    frame();
    ASSERT_EQ(raw().touches.size(), 2u);
    EXPECT_TRUE(raw().touches[1].began);
    EXPECT_TRUE(raw().touches[1].ended);
}

TEST_F(SdlInput, GameControllerButtonsAndSticks) {
    std::string why;
    if (!attachPad(why)) GTEST_SKIP() << why;
    frame();
    EXPECT_TRUE(raw().padConnected);
    EXPECT_EQ(input.controllerCount(), 1);

    // Sets the device's state instead of queueing events, so SDL itself makes the controller
    // events when it next updates.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    frame();
    EXPECT_TRUE(raw().padDown(PadButton::A));
    EXPECT_TRUE(engine.input().getButtonDown("Jump"));
    EXPECT_FLOAT_EQ(raw().padAxis(PadAxis::LeftX), 1.0f);
    EXPECT_FLOAT_EQ(engine.input().getAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(engine.input().getButton("Fire1")) << "the right trigger past half travel";

    // Nothing changed on the pad: the button stays held, but its press is reported for one frame
    // only.
    frame();
    EXPECT_TRUE(raw().pad(PadButton::A));
    EXPECT_FALSE(raw().padDown(PadButton::A));

    // Unplugged with the button held: nothing stays pressed.
    detachPad();
    frame();
    EXPECT_FALSE(raw().padConnected);
    EXPECT_FALSE(raw().pad(PadButton::A));
    EXPECT_EQ(raw().padAxis(PadAxis::LeftX), 0);
}

TEST_F(SdlInput, FocusLossReleasesHeldKeysAndButtons) {
    key(SDL_SCANCODE_W, true);
    button(SDL_BUTTON_RIGHT, true, 10, 10);
    frame();
    ASSERT_TRUE(raw().key(Key::W));
    // No key-up or button-up is sent. The release, with its edge, must come from the loss of focus
    // alone, because the real one would go to another window.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    push(e);
    frame();
    EXPECT_FALSE(raw().key(Key::W));
    EXPECT_TRUE(raw().keyUp(Key::W));
    EXPECT_FALSE(raw().pointer(PointerButton::Right));
}

TEST_F(SdlInput, ClosingTheWindowAsksTheGameToQuit) {
    frame();
    EXPECT_FALSE(engine.quitRequested());
    SDL_Event e{};
    e.type = SDL_QUIT;
    push(e);
    frame();
    // The request is seen first by the backend and passed on to the engine within the frame.
    EXPECT_TRUE(input.quitRequested());
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
