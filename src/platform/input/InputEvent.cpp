#include "platform/input/InputEvent.h"

#include "platform/input/InputSystem.h"

namespace fh {

InputEvent InputEvent::Key(Kind kind, KeyCode key) {
    InputEvent e;
    e.kind = kind;
    e.key = key;
    return e;
}

InputEvent InputEvent::Named(Kind kind, std::string_view name, float value) {
    InputEvent e;
    e.kind = kind;
    e.name = std::string(name);
    e.value = value;
    return e;
}

InputEvent InputEvent::At(Kind kind, int id, Vector2 position) {
    InputEvent e;
    e.kind = kind;
    e.id = id;
    e.position = position;
    return e;
}

bool InputEvent::ApplyTo(InputSystem& input) const {
    switch (kind) {
        case Kind::KeyDown: input.PressKey(key); return true;
        case Kind::KeyUp: input.ReleaseKey(key); return true;
        case Kind::Axis: input.SetAxis(name, value); return true;
        case Kind::ButtonDown: input.PressButton(name); return true;
        case Kind::ButtonUp: input.ReleaseButton(name); return true;
        case Kind::PointerMove: input.PointerMove(position); return true;
        case Kind::PointerDown: input.PointerDown(id, position); return true;
        case Kind::PointerUp: input.PointerUp(id, position); return true;
        case Kind::TouchBegin: input.TouchBegin(id, position); return true;
        case Kind::TouchMove: input.TouchMove(id, position); return true;
        case Kind::TouchEnd: input.TouchEnd(id, position); return true;
        case Kind::TouchCancel: input.TouchCancel(id); return true;
        case Kind::SimulateMouse: input.set_simulateMouseWithTouches(id != 0); return true;
        case Kind::KeyAxis: input.DefineKeyAxis(name, keys[0], keys[1], keys[2], keys[3]); return true;
        case Kind::PointerAxis:
            input.DefinePointerAxis(name, id == 0 ? InputSystem::PointerAxis::X : InputSystem::PointerAxis::Y, value);
            return true;
        case Kind::UiPress: return false;
    }
    return false;
}

}  // namespace fh
