#include "app/autoplay/TurnResponse.h"

#include <algorithm>
#include <cmath>

namespace fh::app {

namespace {
// Each observation weighs this much less than the one after it: the fit follows
// a body that changes (a cage hung under the helicopter) within a few seconds.
constexpr float kForget = 0.99f;
// The guess counts as one observation of this impulse (N m s), soon outweighed.
constexpr float kGuessImpulse = 1.0f;
}  // namespace

void TurnResponse::Reset(float guess) {
    guess_ = guess;
    impulses_ = 0;
    turns_ = 0;
}

void TurnResponse::Observe(float torque, float seconds, float spinChange) {
    const float impulse = torque * seconds;
    if (!std::isfinite(impulse) || !std::isfinite(spinChange) || !(seconds > 0)) return;
    impulses_ = impulses_ * kForget + impulse * impulse;
    turns_ = turns_ * kForget + impulse * spinChange;
}

float TurnResponse::perTorque() const {
    const float prior = kGuessImpulse * kGuessImpulse;
    const float fit = (turns_ + prior * guess_) / (impulses_ + prior);
    if (!std::isfinite(fit)) return guess_;
    return std::clamp(fit, guess_ / 100.0f, guess_ * 100.0f);
}

}  // namespace fh::app
