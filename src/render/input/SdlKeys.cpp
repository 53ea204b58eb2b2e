/*
 * Translates an SDL key into the game's KeyCode in two steps: first by the character the layout
 * gives it, then, if that has no match, by its physical place. Both steps rely on letters and
 * digits being consecutive in KeyCode.
 */
#include "render/input/SdlKeys.h"

namespace fh {

namespace {

KeyCode Offset(KeyCode first, int by) { return static_cast<KeyCode>(static_cast<int>(first) + by); }

// Ranges are mapped by distance from their first key, so SDLK_c, two after SDLK_a, becomes
// KeyCode::A plus 2. None sends KeyFromSdl on to the scancode.
KeyCode FromKeycode(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return Offset(KeyCode::A, k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return Offset(KeyCode::Alpha0, k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return Offset(KeyCode::F1, k - SDLK_F1);
    switch (k) {
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

KeyCode FromScancode(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return Offset(KeyCode::A, s - SDL_SCANCODE_A);
    // Scancodes run 1..9 then 0.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return Offset(KeyCode::Alpha1, s - SDL_SCANCODE_1);
    // Zero sits after 9 in scancodes but before 1 in KeyCode, so it cannot share the range above.
    if (s == SDL_SCANCODE_0) return KeyCode::Alpha0;
    return KeyCode::None;
}

}  // namespace

KeyCode KeyFromSdl(const SDL_Keysym& key) {
    // On a French layout the unshifted 1 key types an ampersand, which has no match here, so its
    // place makes it Alpha1.
    KeyCode k = FromKeycode(key.sym);
    return k != KeyCode::None ? k : FromScancode(key.scancode);
}

}  // namespace fh
