#pragma once
#include <SDL.h>

#include <memory>

#include "HeadlessFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "render/input/ControlActions.h"
#include "render/input/SdlInput.h"

namespace fh::test {

// A headless engine with the window's input on it. Events are made by hand and
// fed to Handle; Frame() runs the window loop's order: BeginFrame, then a frame.
// The game's state is stood in for by `contexts`.
class SdlInputFixture : public HeadlessFixture {
protected:
    static constexpr ContextSet kDriving =
        ContextBit(ControlContext::Driving) | ContextBit(ControlContext::Camera) | ContextBit(ControlContext::Menus);
    static constexpr ContextSet kFlying =
        ContextBit(ControlContext::Helicopter) | ContextBit(ControlContext::Camera) | ContextBit(ControlContext::Menus);
    static constexpr ContextSet kMap = ContextBit(ControlContext::Map) | ContextBit(ControlContext::Menus);

    void SetUp() override {
        HeadlessFixture::SetUp();
        StartInput();
    }
    void TearDown() override {
        sdl.reset();
        HeadlessFixture::TearDown();
    }
    // A new front-end input on the same engine and data folder (the bindings are read again).
    void StartInput() {
        sdl.reset();
        sdl = std::make_unique<SdlInput>(engine(), dataDir());
        sdl->set_contextSource([this] { return contexts; });
    }

    InputSystem& input() { return *engine().GetService<InputSystem>(); }
    void Frame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            sdl->BeginFrame();
            Step();
        }
    }
    bool Send(const SDL_Event& e) { return sdl->Handle(e); }

    static SDL_Event KeyEvent(SDL_Keycode key, bool down, SDL_Scancode scancode = SDL_SCANCODE_UNKNOWN,
                              bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = key;
        e.key.keysym.scancode = scancode;
        return e;
    }
    void Key(SDL_Keycode key, bool down) { Send(KeyEvent(key, down)); }
    void Tap(SDL_Keycode key) {
        Key(key, true);
        Key(key, false);
    }
    static SDL_Event MouseButton(Uint8 button, bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event MouseMove(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    static SDL_Event Wheel(float notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = static_cast<Sint32>(notches);
        e.wheel.preciseY = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return e;
    }
    static SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 7) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event Window(Uint8 event, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }

    ContextSet contexts = kDriving;
    std::unique_ptr<SdlInput> sdl;
};

// A game pad made by SDL itself: it is announced, opened, moved and removed the
// way a real one is. Axes and buttons take effect at Pump().
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&d);
        id_ = index >= 0 ? SDL_JoystickGetDeviceInstanceID(index) : -1;
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool attached() const { return id_ >= 0; }
    void Unplug() {
        for (int i = 0; id_ >= 0 && i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) SDL_JoystickDetachVirtual(i);
        id_ = -1;
    }
    // -1..1 of a stick's travel.
    void Stick(SDL_GameControllerAxis axis, float value) { Raw(axis, static_cast<Sint16>(value * 32767)); }
    // 0..1 of a trigger's travel (SDL spreads a virtual trigger over the whole raw range).
    void Trigger(SDL_GameControllerAxis axis, float value) { Raw(axis, static_cast<Sint16>(-32768 + value * 65535)); }
    void Button(SDL_GameControllerButton button, bool down) {
        if (SDL_Joystick* j = SDL_JoystickFromInstanceID(id_)) SDL_JoystickSetVirtualButton(j, button, down ? 1 : 0);
    }

    // SDL's events so far, to the front-end input.
    static void Pump(SdlInput& sdl) {
        SDL_GameControllerUpdate();
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.Handle(e);
    }

private:
    void Raw(SDL_GameControllerAxis axis, Sint16 value) {
        if (SDL_Joystick* j = SDL_JoystickFromInstanceID(id_)) SDL_JoystickSetVirtualAxis(j, axis, value);
    }
    SDL_JoystickID id_ = -1;
};

}  // namespace fh::test
