#pragma once

namespace fh::app {

// The built-in player's hands on the controls: the input axes a pad moves
// ("Vertical", "Horizontal", "Brake", "Lift", "Roll"), set on the current engine's
// input. The game reads them through its control sets as it reads anyone's, so the
// player plays by the same rules, and a recording of its run replays without it.
// Each call sets every axis: what one way of moving leaves behind (a brake held,
// say) never leaks into the next.
class PadAxes {
public:
    // Throttle -1..1 (negative backs), steering -1..1 (right positive), brake 0..1.
    static void Drive(float throttle, float steer, float brake);
    // Lift -1..1, pitch -1..1 (nose down positive), yaw and roll -1..1.
    static void Fly(float lift, float pitch, float yaw, float roll);
    // Forward pace -1..1 and turn -1..1.
    static void Walk(float forward, float turn);
    // Every axis back to rest.
    static void Release();
};

}  // namespace fh::app
