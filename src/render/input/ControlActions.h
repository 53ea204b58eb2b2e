#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "platform/input/Input.h"

namespace fh {

// When an action applies. The three ways of moving through the world never apply
// together; the camera goes with each of them; the big map pauses the world and has
// the controls to itself; the menu controls apply everywhere.
enum class ControlContext : uint8_t { Driving, Camera, OnFoot, Helicopter, Map, Menus };
constexpr int kControlContextCount = 6;

// A set of contexts, one bit each.
using ContextSet = uint8_t;
constexpr ContextSet ContextBit(ControlContext c) { return static_cast<ContextSet>(1u << static_cast<unsigned>(c)); }
constexpr bool Has(ContextSet set, ControlContext c) { return (set & ContextBit(c)) != 0; }

// What an action does with the input system.
enum class ActionKind : uint8_t {
    Axis,     // one direction of an input axis: its keys fill the axis's key slots, pads add to it
    Button,   // a named input button ("Handbrake", "Submit", ...)
    Pointer,  // acts as the pointer's first button, where the pointer is (drags the map)
    Zoom,     // turns the map zoom's wheel axis while held
};

struct ControlAction {
    std::string_view id;     // its name in controls.json
    std::string_view label;  // what the controls screen shows
    ControlContext context;
    ActionKind kind;
    std::string_view target;              // the axis or button name in the input system
    int sign;                             // Axis and Zoom: the direction this action pushes (+1 or -1)
    std::array<KeyCode, 2> keys;          // defaults; KeyCode::None leaves a slot empty
    std::array<std::string_view, 2> pad;  // defaults, in PadControl names; empty leaves a slot empty
};

// Every action in the order the controls screen lists them.
std::span<const ControlAction> ControlActions();
// The index of the action called `id`, or nothing.
std::optional<size_t> ActionIndex(std::string_view id);
std::string_view ContextLabel(ControlContext c);
// Whether an action of one context may be in use while one of the other is.
bool CanBeActiveTogether(ControlContext a, ControlContext b);
// A key by its KeyName ("A", "LeftShift", "Mouse0"); nothing for "None" or an unknown name.
std::optional<KeyCode> KeyFromName(std::string_view name);

}  // namespace fh
