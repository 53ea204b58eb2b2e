#pragma once
#include <array>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace fh {

class InputSystem;

// One call on the input feed, as a recording keeps it: the call's name and its
// arguments, untouched (a replay makes the same call and gets the same checks).
struct InputEvent {
    enum class Kind {
        KeyDown,        // key
        KeyUp,          // key
        Axis,           // name, value
        ButtonDown,     // name
        ButtonUp,       // name
        PointerMove,    // position
        PointerDown,    // id = pointer button, position
        PointerUp,      // id = pointer button, position
        TouchBegin,     // id = finger, position
        TouchMove,      // id = finger, position
        TouchEnd,       // id = finger, position
        TouchCancel,    // id = finger
        SimulateMouse,  // id = 1 on, 0 off
        KeyAxis,        // name, keys (negative, positive, alt negative, alt positive)
        PointerAxis,    // name, id = 0 X / 1 Y, value = sensitivity
        UiPress,        // name = the button's name or path (UI::Press)
    };

    Kind kind = Kind::KeyDown;
    KeyCode key = KeyCode::None;
    std::string name;
    int id = 0;
    float value = 0;
    Vector2 position;
    std::array<KeyCode, 4> keys{};

    static InputEvent Key(Kind kind, KeyCode key);
    static InputEvent Named(Kind kind, std::string_view name, float value = 0);
    static InputEvent At(Kind kind, int id, Vector2 position);

    // Makes the call on `input`. A UI press is not the input system's to make: false.
    bool ApplyTo(InputSystem& input) const;

    bool operator==(const InputEvent&) const = default;
};

// Told of the calls made on the input feed from outside a frame (see InputSystem).
class InputFeedObserver {
public:
    virtual ~InputFeedObserver() = default;
    // Before the call takes effect.
    virtual void Feeding(const InputEvent& event) = 0;
    // Once it has, with everything it caused (log lines, a button's bindings).
    virtual void Fed() = 0;
};

}  // namespace fh
