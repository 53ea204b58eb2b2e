#pragma once
#include "platform/core/Behaviour.h"
#include "platform/physics/CharacterMover.h"

namespace fh::content::level {

// Stands in for the footstep events of a walk animation, which the game's
// procedural characters do not have: while the character mover walks on the
// ground it calls the receiver's RightFootSound and LeftFootSound by name in
// turn, faster the faster it walks; standing or falling, no steps.
class WalkStepEvents : public Behaviour {
public:
    Ref<CharacterMover> mover;  // the own object's when not set
    Ref<Behaviour> receiver;    // whose operations the steps call
    float minWalkSpeed = 0.3f;  // metres per second; slower is standing

    // Steps a second at this walking speed: a longer stride as it speeds up.
    static float StepsPerSecond(float metresPerSecond);
    int steps() const { return steps_; }

    void Awake() override;
    void Update() override;

private:
    // Setting off, the first foot comes down half a stride in.
    static constexpr float kSetOffPhase = 0.5f;
    float phase_ = kSetOffPhase;
    bool rightNext_ = true;
    int steps_ = 0;
};

}  // namespace fh::content::level
