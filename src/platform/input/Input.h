#pragma once
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

// The game's view of the player's controls: keys, pointer, touches, named axes
// and on-screen buttons. Reads the InputSystem of the running engine; with no
// engine or no InputSystem every query answers "nothing pressed".
namespace fh {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab, Delete,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    Count  // number of key codes; not a key
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// "A", "Alpha1", "LeftShift", ...; "None" for codes outside the enum.
std::string_view KeyName(KeyCode key);
// The key of a KeyName ("None" included); nothing for a name that is none of them.
std::optional<KeyCode> KeyByName(std::string_view name);

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position;       // pixels, origin bottom left
    Vector2 deltaPosition;  // since last frame
};

namespace Input {

bool GetKey(KeyCode key);
bool GetKeyDown(KeyCode key);  // pressed this frame
bool GetKeyUp(KeyCode key);    // released this frame

// "Horizontal" and "Vertical": keys (A/D, arrows; W/S, arrows) eased toward
// their target, plus whatever an on-screen joystick or pad set. Range -1..1.
float GetAxis(std::string_view name);
float GetAxisRaw(std::string_view name);

// 0 left, 1 right, 2 middle.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vector3 mousePosition();  // pixels, z = 0

int touchCount();
Touch GetTouch(int index);  // out of range: logs and returns a default Touch

// Named on-screen buttons ("Brake", "Horn", ...).
bool GetButton(std::string_view name);
bool GetButtonDown(std::string_view name);
bool GetButtonUp(std::string_view name);

}  // namespace Input
}  // namespace fh
