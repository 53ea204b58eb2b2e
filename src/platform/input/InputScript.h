#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace fh {

class InputSystem;

// A timed list of input actions for headless runs: "at 2 s press W, at 5 s
// release it". Times are seconds from the moment the script is handed to the
// input system; actions due in the same frame run in the order they were added.
class InputScript {
public:
    using Action = std::function<void(InputSystem&)>;

    InputScript& Add(double at, std::string description, Action action);
    InputScript& PressKey(double at, KeyCode key);
    InputScript& ReleaseKey(double at, KeyCode key);
    // Press at `at`, release `hold` seconds later.
    InputScript& TapKey(double at, KeyCode key, double hold = 0.1);
    InputScript& SetAxis(double at, std::string name, float value);
    InputScript& PressButton(double at, std::string name);
    InputScript& ReleaseButton(double at, std::string name);
    InputScript& TapButton(double at, std::string name, double hold = 0.1);
    InputScript& PointerDown(double at, Vector2 position, int button = 0);
    InputScript& PointerUp(double at, Vector2 position, int button = 0);
    InputScript& PointerMove(double at, Vector2 position);
    InputScript& TouchBegin(double at, int fingerId, Vector2 position);
    InputScript& TouchMove(double at, int fingerId, Vector2 position);
    InputScript& TouchEnd(double at, int fingerId, Vector2 position);

    // Runs, in order, every action due at `elapsed` seconds; returns how many ran.
    int RunDue(double elapsed, InputSystem& input);
    bool done() const { return next_ >= steps_.size(); }
    size_t size() const { return steps_.size(); }
    double duration() const;

private:
    struct Step {
        double at;
        std::string description;
        Action action;
    };
    std::vector<Step> steps_;  // kept sorted by time, stable for equal times
    size_t next_ = 0;
};

}  // namespace fh
