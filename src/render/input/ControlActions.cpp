/*
 * Holds the fixed table of everything a player can control, and answers lookups on it by id, by
 * context and by key name. Opposite actions share one target and differ in sign: Throttle pushes
 * "Vertical" by +1 and Reverse by -1. An action's position in the table is its index, which
 * ControlBindings uses to line up its own list, while saved files refer to actions by id.
 * Reordering rows therefore leaves saved files valid, but a renamed id is no longer recognised
 * when an old file is read.
 */
#include "render/input/ControlActions.h"

namespace fh {

namespace {

using enum ControlContext;
using K = KeyCode;
// Marks a key slot that is left empty; such slots are skipped when the default bindings are built.
constexpr K kNone = K::None;

// The defaults are the keys the game has always had (the input system's built-in
// axes), so a player who never remaps notices nothing; a pad gets the usual layout:
// triggers for throttle and lift, the left stick to steer and walk, the right stick
// to look, A/B for menus. No two actions that apply together share a control.
constexpr ControlAction kActions[] = {
    {"Throttle", "Throttle", Driving, ActionKind::Axis, "Vertical", +1, {K::W, K::UpArrow}, {"righttrigger", ""}},
    {"Reverse", "Reverse", Driving, ActionKind::Axis, "Vertical", -1, {K::S, K::DownArrow}, {"lefttrigger", ""}},
    {"SteerLeft", "Steer left", Driving, ActionKind::Axis, "Horizontal", -1, {K::A, K::LeftArrow}, {"leftx-", ""}},
    {"SteerRight", "Steer right", Driving, ActionKind::Axis, "Horizontal", +1, {K::D, K::RightArrow}, {"leftx+", ""}},
    {"Brake", "Brake", Driving, ActionKind::Axis, "Brake", +1, {K::Space, kNone}, {"rightshoulder", ""}},
    {"Handbrake", "Handbrake", Driving, ActionKind::Button, "Handbrake", +1, {K::LeftControl, kNone}, {"x", ""}},

    {"ChangeView", "Change view", Camera, ActionKind::Button, "ChangeView", +1, {K::C, kNone}, {"y", ""}},
    {"LookLeft", "Look left", Camera, ActionKind::Axis, "Mouse X", -1, {}, {"rightx-", ""}},
    {"LookRight", "Look right", Camera, ActionKind::Axis, "Mouse X", +1, {}, {"rightx+", ""}},
    {"LookUp", "Look up", Camera, ActionKind::Axis, "Mouse Y", +1, {}, {"righty-", ""}},
    {"LookDown", "Look down", Camera, ActionKind::Axis, "Mouse Y", -1, {}, {"righty+", ""}},

    {"WalkForward", "Walk forward", OnFoot, ActionKind::Axis, "Vertical", +1, {K::W, K::UpArrow}, {"lefty-", ""}},
    {"WalkBack", "Walk back", OnFoot, ActionKind::Axis, "Vertical", -1, {K::S, K::DownArrow}, {"lefty+", ""}},
    {"TurnLeft", "Turn left", OnFoot, ActionKind::Axis, "Horizontal", -1, {K::A, K::LeftArrow}, {"leftx-", ""}},
    {"TurnRight", "Turn right", OnFoot, ActionKind::Axis, "Horizontal", +1, {K::D, K::RightArrow}, {"leftx+", ""}},

    {"LiftUp", "Lift up", Helicopter, ActionKind::Axis, "Lift", +1, {K::Space, kNone}, {"righttrigger", ""}},
    {"LiftDown", "Lift down", Helicopter, ActionKind::Axis, "Lift", -1, {K::LeftShift, kNone}, {"lefttrigger", ""}},
    {"PitchForward", "Pitch forward", Helicopter, ActionKind::Axis, "Vertical", +1, {K::W, K::UpArrow}, {"lefty-", ""}},
    {"PitchBack", "Pitch back", Helicopter, ActionKind::Axis, "Vertical", -1, {K::S, K::DownArrow}, {"lefty+", ""}},
    {"RollLeft", "Roll left", Helicopter, ActionKind::Axis, "Roll", -1, {K::Q, kNone}, {"leftshoulder", ""}},
    {"RollRight", "Roll right", Helicopter, ActionKind::Axis, "Roll", +1, {K::E, kNone}, {"rightshoulder", ""}},
    {"YawLeft", "Yaw left", Helicopter, ActionKind::Axis, "Horizontal", -1, {K::A, K::LeftArrow}, {"leftx-", ""}},
    {"YawRight", "Yaw right", Helicopter, ActionKind::Axis, "Horizontal", +1, {K::D, K::RightArrow}, {"leftx+", ""}},

    {"MapDrag", "Drag the map", Map, ActionKind::Pointer, "", +1, {K::Mouse0, kNone}, {"", ""}},
    {"ZoomIn", "Zoom in", Map, ActionKind::Zoom, "Mouse ScrollWheel", +1, {}, {"rightshoulder", ""}},
    {"ZoomOut", "Zoom out", Map, ActionKind::Zoom, "Mouse ScrollWheel", -1, {}, {"leftshoulder", ""}},

    {"Submit", "Submit", Menus, ActionKind::Button, "Submit", +1, {K::Return, kNone}, {"a", ""}},
    {"Cancel", "Cancel", Menus, ActionKind::Button, "Cancel", +1, {K::Escape, kNone}, {"b", ""}},
    {"NavigateUp", "Navigate up", Menus, ActionKind::Button, "NavigateUp", +1, {}, {"dpup", ""}},
    {"NavigateDown", "Navigate down", Menus, ActionKind::Button, "NavigateDown", +1, {}, {"dpdown", ""}},
    {"NavigateLeft", "Navigate left", Menus, ActionKind::Button, "NavigateLeft", +1, {}, {"dpleft", ""}},
    {"NavigateRight", "Navigate right", Menus, ActionKind::Button, "NavigateRight", +1, {}, {"dpright", ""}},
};

// The contexts in which the player moves through the world, and so the ones the camera controls go
// along with.
bool IsPlay(ControlContext c) { return c == Driving || c == OnFoot || c == Helicopter; }

}  // namespace

// The span views a constant array, so it stays valid for the whole run and can be kept.
std::span<const ControlAction> ControlActions() { return kActions; }

// Compares ids exactly, letter case included, and scans the table from the start. The result
// indexes both ControlActions() and the list in ControlBindings.
std::optional<size_t> ActionIndex(std::string_view id) {
    for (size_t i = 0; i < std::size(kActions); ++i)
        if (kActions[i].id == id) return i;
    return std::nullopt;
}

// Each context has its case, so the empty string after the switch is reached only by a value
// outside the enum. A new context needs a case here.
std::string_view ContextLabel(ControlContext c) {
    switch (c) {
        case Driving: return "Driving";
        case Camera: return "Camera";
        case OnFoot: return "On foot";
        case Helicopter: return "Helicopter";
        case Map: return "Map";
        case Menus: return "Menus";
    }
    return "";
}

// Decides which shared controls count as conflicts. Driving and Helicopter give false, so Space
// can be both Brake and LiftUp; Driving and Camera give true, so a key used in both would clash.
// The order of the arguments makes no difference.
bool CanBeActiveTogether(ControlContext a, ControlContext b) {
    if (a == b || a == Menus || b == Menus) return true;
    // The camera looks around in any of the three ways of moving, never on the map.
    if (a == Camera) return IsPlay(b);
    // The mirror of the test above, which keeps the answer the same whichever side the camera is
    // on.
    if (b == Camera) return IsPlay(a);
    // What is left is a pair of different contexts out of the three ways of moving and the map,
    // and these exclude one another.
    return false;
}

// Tries every key code between None and Count, both left out, so "None" finds nothing. This relies
// on the codes being consecutive, and it is a linear search meant for loading rather than for
// every frame.
std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (int i = static_cast<int>(KeyCode::None) + 1; i < static_cast<int>(KeyCode::Count); ++i)
        if (KeyName(static_cast<KeyCode>(i)) == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

}  // namespace fh
