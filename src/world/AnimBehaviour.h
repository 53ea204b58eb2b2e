#pragma once
#include "world/MoterBehaviour.h"

namespace fh {

// The walking animal's animation on top of its movement: the animator's float
// "Speed" follows the stick's deflection, and the action and death play through
// the triggers "Action" and "Death". While IsAction is set it does not move.
class AnimBehaviour : public MoterBehaviour {
public:
    AnimBehaviour();

    bool IsAction = false;

    void Init() override;
    void DoFixedUpdate() override;

    void MovemntAnim();
    void Action();
    // Bound to the on-screen action button: stops the animal and plays the action.
    void AttackBullBtn();
    void Die();

    // Deflections (length of the input) and the "Speed" each band gives.
    static constexpr float kWalkFrom = 0.1f;
    static constexpr float kWalkTo = 0.4f;
    static constexpr float kRunAbove = 0.5f;
    static constexpr float kWalkSpeed = 1.0f;
    static constexpr float kRunSpeed = 1.9f;
};

}  // namespace fh
