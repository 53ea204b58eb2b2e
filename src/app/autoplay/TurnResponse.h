#pragma once

namespace fh::app {

// How quickly a body turns about one of its own axes under a torque: radians
// per second gained per newton metre second, the inverse of its inertia there.
// The platform does not tell a body's inertia, so a pilot learns it in flight
// from the torque it gave and the turn that followed (a least-squares fit that
// slowly forgets), starting from a guess.
class TurnResponse {
public:
    explicit TurnResponse(float guess) : guess_(guess) {}

    // Starts over from `guess`.
    void Reset(float guess);
    // `torque` (N m) held for `seconds`, after which the turn rate had changed by `spinChange` (rad/s).
    void Observe(float torque, float seconds, float spinChange);
    // rad/s^2 per N m: the fit, within a hundredfold of the guess.
    float perTorque() const;

private:
    float guess_;
    float impulses_ = 0;  // sum of (torque x seconds)^2
    float turns_ = 0;     // sum of (torque x seconds) x spin change
};

}  // namespace fh::app
