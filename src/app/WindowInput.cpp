/*
 * Translates SDL keyboard and mouse events into calls on the engine's InputSystem. Handle picks
 * the event type, the helpers above it turn SDL's scancodes, window coordinates and button numbers
 * into the engine's own terms, and the result goes straight to the input service. Its return value
 * tells the caller whether the event was used up. Nothing is kept between events except the
 * service pointer, fetched once at construction.
 */
#include "app/WindowInput.h"

#include <SDL.h>

#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

namespace fh::app {

namespace {

// Scancodes name a key's place on the keyboard, not the letter the layout prints there. The three
// ranges map by offset, so KeyCode must keep A to Z, Alpha1 to Alpha9 and F1 to F12 consecutive
// and in SDL's order.
KeyCode KeyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (s - SDL_SCANCODE_A));
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (s - SDL_SCANCODE_F1));
    switch (s) {
        // SDL places 0 after 9, so it cannot share the offset from 1.
        case SDL_SCANCODE_0: return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE: return KeyCode::Space;
        case SDL_SCANCODE_RETURN: return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE: return KeyCode::Escape;
        case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
        case SDL_SCANCODE_TAB: return KeyCode::Tab;
        case SDL_SCANCODE_DELETE: return KeyCode::Delete;
        case SDL_SCANCODE_LSHIFT: return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT: return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL: return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL: return KeyCode::RightControl;
        case SDL_SCANCODE_LALT: return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT: return KeyCode::RightAlt;
        case SDL_SCANCODE_UP: return KeyCode::UpArrow;
        case SDL_SCANCODE_DOWN: return KeyCode::DownArrow;
        case SDL_SCANCODE_LEFT: return KeyCode::LeftArrow;
        case SDL_SCANCODE_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

// Window coordinates (points, from the top) to drawable pixels from the bottom.
Vector2 PointerAt(Uint32 windowId, int x, int y) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    if (!w) return {static_cast<float>(x), static_cast<float>(y)};
    int ww = 1, wh = 1, dw = 1, dh = 1;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    // A window reporting no width or height keeps a scale of 1 instead of dividing by zero.
    float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    // In an 800x600 window with a 1600x1200 drawable, (100, 50) becomes (200, 1100).
    return {static_cast<float>(x) * sx, static_cast<float>(dh) - static_cast<float>(y) * sy};
}

int ButtonOf(Uint8 b) { return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1; }

}  // namespace

KeyboardMouseFeed::KeyboardMouseFeed(Engine& engine) : input_(engine.GetService<InputSystem>()) {}

bool KeyboardMouseFeed::Handle(const SDL_Event& e) {
    // Without an input service every event is left to the caller.
    if (!input_) return false;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed before the key lookup, so a held key is pressed once, and a
            // held Escape reports unused only on its first press.
            if (e.key.repeat) return true;
            KeyCode key = KeyOf(e.key.keysym.scancode);
            if (key == KeyCode::None) return false;
            e.type == SDL_KEYDOWN ? input_->PressKey(key) : input_->ReleaseKey(key);
            // The game hears Escape, and the window still closes on it while the
            // game has no back action of its own.
            return key != KeyCode::Escape;
        }
        case SDL_MOUSEMOTION:
            input_->PointerMove(PointerAt(e.motion.windowID, e.motion.x, e.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = ButtonOf(e.button.button);
            // Side buttons have no number here and stay unused.
            if (button < 0) return false;
            Vector2 at = PointerAt(e.button.windowID, e.button.x, e.button.y);
            e.type == SDL_MOUSEBUTTONDOWN ? input_->PointerDown(button, at) : input_->PointerUp(button, at);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace fh::app
