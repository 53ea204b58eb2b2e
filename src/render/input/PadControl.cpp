/*
 * Translates between control names and PadControl values through SDL's own name look-ups, adding a
 * trailing '+' or '-' for the direction of a stick axis.
 */
#include "render/input/PadControl.h"

#include <SDL.h>

namespace fh {

bool PadControl::IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

std::optional<PadControl> PadControl::Parse(std::string_view name) {
    // SDL's look-ups want a terminated string and nothing longer than a control name.
    if (name.empty() || name.size() > 32) return std::nullopt;
    int sign = +1;
    std::string base(name);
    // "leftx-" becomes the axis "leftx" with sign -1. A sign is accepted on stick axes only, so
    // "righttrigger-" and "a+" are refused.
    if (base.back() == '+' || base.back() == '-') {
        sign = base.back() == '+' ? +1 : -1;
        base.pop_back();
        const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(base.c_str());
        if (axis == SDL_CONTROLLER_AXIS_INVALID || IsTrigger(axis)) return std::nullopt;
        return Axis(axis, sign);
    }
    const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(base.c_str());
    if (button != SDL_CONTROLLER_BUTTON_INVALID) return Button(button);
    const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(base.c_str());
    if (axis != SDL_CONTROLLER_AXIS_INVALID) return Axis(axis, +1);
    return std::nullopt;
}

// Stick axes are written with their sign, so "leftx" read by Parse comes back as "leftx+". An
// index SDL has no name for gives an empty string, which Parse refuses.
std::string PadControl::Name() const {
    if (kind == Kind::Button) {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(index));
        return name ? name : "";
    }
    const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(index));
    if (!name) return "";
    if (IsTrigger(index)) return name;
    return std::string(name) + (sign > 0 ? "+" : "-");
}

}  // namespace fh
