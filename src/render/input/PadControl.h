#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fh {

// One control of a game pad as the bindings name it: a button by SDL's
// game-controller name ("a", "dpup", "leftshoulder"), a trigger ("righttrigger"),
// or one direction of a stick axis ("leftx-" left, "lefty+" down; a stick axis
// without a sign means its positive direction).
struct PadControl {
    enum class Kind { Button, Axis };
    Kind kind = Kind::Button;
    int index = 0;  // SDL_GameControllerButton or SDL_GameControllerAxis
    int sign = +1;  // the direction of a stick axis; triggers only go +1

    static std::optional<PadControl> Parse(std::string_view name);
    static PadControl Button(int button) { return {Kind::Button, button, +1}; }
    static PadControl Axis(int axis, int sign) { return {Kind::Axis, axis, sign}; }
    static bool IsTrigger(int axis);

    // The canonical name, which Parse reads back.
    std::string Name() const;
    friend bool operator==(const PadControl&, const PadControl&) = default;
};

}  // namespace fh
