#include "platform/input/Input.h"

#include <array>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace fh {

namespace {

constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab", "Delete",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Mouse0", "Mouse1", "Mouse2",
};

InputSystem* System() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->GetService<InputSystem>() : nullptr;
}

}  // namespace

std::string_view KeyName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : kKeyNames[0];
}

std::optional<KeyCode> KeyByName(std::string_view name) {
    for (size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

namespace Input {

bool GetKey(KeyCode key) {
    InputSystem* in = System();
    return in && in->GetKey(key);
}

bool GetKeyDown(KeyCode key) {
    InputSystem* in = System();
    return in && in->GetKeyDown(key);
}

bool GetKeyUp(KeyCode key) {
    InputSystem* in = System();
    return in && in->GetKeyUp(key);
}

float GetAxis(std::string_view name) {
    InputSystem* in = System();
    return in ? in->GetAxis(name) : 0.0f;
}

float GetAxisRaw(std::string_view name) {
    InputSystem* in = System();
    return in ? in->GetAxisRaw(name) : 0.0f;
}

namespace {
// Mouse buttons are keys Mouse0..Mouse2; anything else is a caller's mistake.
KeyCode MouseKey(int button) {
    if (button < 0 || button > 2) {
        Debug::LogError("Input: there is no mouse button " + std::to_string(button) + " (0, 1 or 2)");
        return KeyCode::None;
    }
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
}  // namespace

bool GetMouseButton(int button) { return GetKey(MouseKey(button)); }
bool GetMouseButtonDown(int button) { return GetKeyDown(MouseKey(button)); }
bool GetMouseButtonUp(int button) { return GetKeyUp(MouseKey(button)); }

Vector3 mousePosition() {
    InputSystem* in = System();
    if (!in) return {};
    Vector2 p = in->pointerPosition();
    return {p.x, p.y, 0};
}

int touchCount() {
    InputSystem* in = System();
    return in ? static_cast<int>(in->touches().size()) : 0;
}

Touch GetTouch(int index) {
    InputSystem* in = System();
    int count = in ? static_cast<int>(in->touches().size()) : 0;
    if (index < 0 || index >= count) {
        Debug::LogError("Input: touch index " + std::to_string(index) + " out of range (" + std::to_string(count) +
                        " touches)");
        return {};
    }
    return in->touches()[static_cast<size_t>(index)];
}

bool GetButton(std::string_view name) {
    InputSystem* in = System();
    return in && in->GetButton(name);
}

bool GetButtonDown(std::string_view name) {
    InputSystem* in = System();
    return in && in->GetButtonDown(name);
}

bool GetButtonUp(std::string_view name) {
    InputSystem* in = System();
    return in && in->GetButtonUp(name);
}

}  // namespace Input
}  // namespace fh
