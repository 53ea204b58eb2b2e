/*
 * Keeps the last known state of each open game pad from SDL events and turns it into readings from
 * 0 to 1. Handle passes each controller event to one handler, which updates pads_ and reports
 * whether anything changed and which control was just pressed. Value only reads that stored state
 * and never asks SDL, so events that do not reach Handle are missing from the readings.
 */
#include "render/input/GamePads.h"

#include <algorithm>
#include <string>

namespace fh {

namespace {

// A device's name as it reports it, fit for a log line.
std::string Printable(const char* name) {
    // The opening quote counts towards the limit of 64, so at most 63 characters of the name are
    // kept. Quotes, backslashes and anything outside printable ASCII become '?', and a null name
    // gives an empty pair of quotes.
    std::string out = "\"";
    for (const char* c = name ? name : ""; *c && out.size() < 64; ++c)
        out += (*c >= 0x20 && *c < 0x7f && *c != '"' && *c != '\\') ? *c : '?';
    return out + "\"";
}

}  // namespace

GamePads::GamePads(Logger& log) : log_(log) {
    available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!available_) log_.Log(LogLevel::Warning, std::string("Input: game pads are not available: ") + SDL_GetError());
}

GamePads::~GamePads() {
    // Controllers are closed while the subsystem is still up. The subsystem is quit only if the
    // constructor started it, which keeps SDL's count of users balanced.
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// The pointer leads into pads_ and is good only until a pad is added or erased.
GamePads::Pad* GamePads::Find(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](const Pad& p) { return p.id == id; });
    return it == pads_.end() ? nullptr : &*it;
}

GamePads::Result GamePads::Handle(const SDL_Event& event) {
    if (!available_) return {};
    switch (event.type) {
        // For this event `which` is a device index; for the other controller events it is the
        // instance id stored in Pad::id.
        case SDL_CONTROLLERDEVICEADDED: return Added(event.cdevice.which);
        case SDL_CONTROLLERDEVICEREMOVED: return Removed(event.cdevice.which);
        case SDL_CONTROLLERBUTTONDOWN: return ButtonChanged(event.cbutton, true);
        case SDL_CONTROLLERBUTTONUP: return ButtonChanged(event.cbutton, false);
        case SDL_CONTROLLERAXISMOTION: return AxisMoved(event.caxis);
        default: return {};
    }
}

GamePads::Result GamePads::Added(int deviceIndex) {
    // SDL reports the pads present at start as added too; one may come twice.
    if (Find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return {true, false, {}};
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        log_.Log(LogLevel::Warning, std::string("Input: a game pad could not be opened: ") + SDL_GetError());
        return {true, false, {}};
    }
    Pad pad;
    pad.controller = controller;
    pad.id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads_.push_back(pad);
    log_.Log(LogLevel::Info, "Input: game pad " + Printable(SDL_GameControllerName(controller)) + " connected");
    return {true, true, {}};
}

GamePads::Result GamePads::Removed(SDL_JoystickID id) {
    Pad* pad = Find(id);
    if (!pad) return {true, false, {}};
    // The name is read before the close, which ends the controller's life. Erasing the pad also
    // drops whatever it held down, so its controls stop counting in Value.
    log_.Log(LogLevel::Info, "Input: game pad " + Printable(SDL_GameControllerName(pad->controller)) + " removed");
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
    return {true, true, {}};
}

GamePads::Result GamePads::ButtonChanged(const SDL_ControllerButtonEvent& e, bool down) {
    Pad* pad = Find(e.which);
    if (!pad || e.button >= pad->buttons.size()) return {true, false, {}};
    bool& held = pad->buttons[e.button];
    // A repeat of the known state is used but not reported as a change. A release is a change
    // without a pressed control.
    if (held == down) return {true, false, {}};
    held = down;
    Result r{true, true, {}};
    if (down) r.pressed = PadControl::Button(e.button);
    return r;
}

GamePads::Result GamePads::AxisMoved(const SDL_ControllerAxisEvent& e) {
    Pad* pad = Find(e.which);
    if (!pad || e.axis >= pad->axes.size()) return {true, false, {}};
    // SDL's axis range reaches -32768, which would come out just below -1 without the clamp.
    const float value = std::clamp(static_cast<float>(e.value) / 32767.0f, -1.0f, 1.0f);
    float& axis = pad->axes[e.axis];
    if (axis == value) return {true, false, {}};
    const PadControl directions[] = {PadControl::Axis(e.axis, +1), PadControl::Axis(e.axis, -1)};
    // Both directions are read before the new value is stored, so a press is reported only on
    // crossing kPressed upwards, not while the stick stays past it.
    float before[2] = {Value(*pad, directions[0]), Value(*pad, directions[1])};
    axis = value;
    Result r{true, true, {}};
    for (int d = 0; d < 2; ++d)
        if (before[d] < kPressed && Value(*pad, directions[d]) >= kPressed) r.pressed = directions[d];
    return r;
}

float GamePads::Value(const Pad& pad, const PadControl& control) {
    if (control.index < 0) return 0.0f;
    const auto i = static_cast<size_t>(control.index);
    if (control.kind == PadControl::Kind::Button) return i < pad.buttons.size() && pad.buttons[i] ? 1.0f : 0.0f;
    if (i >= pad.axes.size()) return 0.0f;
    const float dead = PadControl::IsTrigger(control.index) ? kTriggerDeadZone : kStickDeadZone;
    // The sign turns the wanted direction positive, so travel the other way falls under the dead
    // zone and reads 0.
    const float along = pad.axes[i] * static_cast<float>(control.sign);
    if (along <= dead) return 0.0f;
    // Rescales the rest of the travel so the reading starts from 0 at the dead zone's edge. A
    // stick at 0.625 gives (0.625 - 0.25) / 0.75 = 0.5, just enough to count as pressed.
    return std::min(1.0f, (along - dead) / (1.0f - dead));
}

float GamePads::Value(const PadControl& control) const {
    float v = 0.0f;
    for (const Pad& pad : pads_) v = std::max(v, Value(pad, control));
    return v;
}

}  // namespace fh
