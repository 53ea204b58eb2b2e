#pragma once
#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/core/Log.h"
#include "render/input/PadControl.h"

namespace fh {

// The game pads plugged in, through SDL's game-controller API: opened when SDL
// reports one added (also those present at start), closed when it is removed, and
// the state of every button and axis as their events said. Several pads may be in
// use at once; a control reads the strongest of them.
class GamePads {
public:
    // Stick travel within this fraction reads as rest (worn sticks do not drift the
    // truck); triggers rest more precisely.
    static constexpr float kStickDeadZone = 0.25f;
    static constexpr float kTriggerDeadZone = 0.1f;
    // A stick or trigger past this much of its travel counts as pressed.
    static constexpr float kPressed = 0.5f;

    explicit GamePads(Logger& log);
    ~GamePads();
    GamePads(const GamePads&) = delete;
    GamePads& operator=(const GamePads&) = delete;

    struct Result {
        bool used = false;                  // a game-controller event
        bool changed = false;               // a pad came or went, or one of its controls moved
        std::optional<PadControl> pressed;  // a control that went from below kPressed to past it
    };
    Result Handle(const SDL_Event& event);

    // 0..1 after the dead zone, the largest over every pad.
    float Value(const PadControl& control) const;
    size_t count() const { return pads_.size(); }
    bool available() const { return available_; }

private:
    struct Pad {
        SDL_JoystickID id = -1;
        SDL_GameController* controller = nullptr;
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
    };
    static float Value(const Pad& pad, const PadControl& control);
    Pad* Find(SDL_JoystickID id);
    Result Added(int deviceIndex);
    Result Removed(SDL_JoystickID id);
    Result ButtonChanged(const SDL_ControllerButtonEvent& e, bool down);
    Result AxisMoved(const SDL_ControllerAxisEvent& e);

    Logger& log_;
    bool available_ = false;
    std::vector<Pad> pads_;
};

}  // namespace fh
