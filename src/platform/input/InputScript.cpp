#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/input/InputSystem.h"

namespace fh {

InputScript& InputScript::Add(double at, std::string description, Action action) {
    if (!std::isfinite(at) || at < 0 || !action) {
        Debug::LogError("InputScript: step \"" + description + "\" has no action or a bad time; skipped");
        return *this;
    }
    Step step{at, std::move(description), std::move(action)};
    // Insert after every step of the same or earlier time, keeping the order of adding.
    auto pos = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(), at,
                                [](double t, const Step& s) { return t < s.at; });
    steps_.insert(pos, std::move(step));
    return *this;
}

InputScript& InputScript::PressKey(double at, KeyCode key) {
    return Add(at, "press " + std::string(KeyName(key)), [key](InputSystem& in) { in.PressKey(key); });
}

InputScript& InputScript::ReleaseKey(double at, KeyCode key) {
    return Add(at, "release " + std::string(KeyName(key)), [key](InputSystem& in) { in.ReleaseKey(key); });
}

InputScript& InputScript::TapKey(double at, KeyCode key, double hold) {
    return PressKey(at, key).ReleaseKey(at + std::max(0.0, hold), key);
}

InputScript& InputScript::SetAxis(double at, std::string name, float value) {
    std::string what = "axis " + name;
    return Add(at, std::move(what), [name = std::move(name), value](InputSystem& in) { in.SetAxis(name, value); });
}

InputScript& InputScript::PressButton(double at, std::string name) {
    std::string what = "press button " + name;
    return Add(at, std::move(what), [name = std::move(name)](InputSystem& in) { in.PressButton(name); });
}

InputScript& InputScript::ReleaseButton(double at, std::string name) {
    std::string what = "release button " + name;
    return Add(at, std::move(what), [name = std::move(name)](InputSystem& in) { in.ReleaseButton(name); });
}

InputScript& InputScript::TapButton(double at, std::string name, double hold) {
    return PressButton(at, name).ReleaseButton(at + std::max(0.0, hold), std::move(name));
}

InputScript& InputScript::PointerDown(double at, Vector2 position, int button) {
    return Add(at, "pointer down", [=](InputSystem& in) { in.PointerDown(button, position); });
}

InputScript& InputScript::PointerUp(double at, Vector2 position, int button) {
    return Add(at, "pointer up", [=](InputSystem& in) { in.PointerUp(button, position); });
}

InputScript& InputScript::PointerMove(double at, Vector2 position) {
    return Add(at, "pointer move", [=](InputSystem& in) { in.PointerMove(position); });
}

InputScript& InputScript::TouchBegin(double at, int fingerId, Vector2 position) {
    return Add(at, "touch begin", [=](InputSystem& in) { in.TouchBegin(fingerId, position); });
}

InputScript& InputScript::TouchMove(double at, int fingerId, Vector2 position) {
    return Add(at, "touch move", [=](InputSystem& in) { in.TouchMove(fingerId, position); });
}

InputScript& InputScript::TouchEnd(double at, int fingerId, Vector2 position) {
    return Add(at, "touch end", [=](InputSystem& in) { in.TouchEnd(fingerId, position); });
}

int InputScript::RunDue(double elapsed, InputSystem& input) {
    int ran = 0;
    // Small slack so a step at exactly a frame boundary is not put off by rounding.
    while (next_ < steps_.size() && steps_[next_].at <= elapsed + 1e-9) {
        Action action = steps_[next_].action;
        ++next_;
        action(input);
        ++ran;
    }
    return ran;
}

double InputScript::duration() const { return steps_.empty() ? 0.0 : steps_.back().at; }

}  // namespace fh
