#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class HumanAI;

// A lane walker's hit volume, on its root: the player running into it starts a
// knock-down of the walker's brain, and 120 frames later ends it. A contact
// during a running knock-down does not start it again.
class CharacterHitDetector : public Behaviour {
public:
    static constexpr int kHitFrames = 120;

    Ref<HumanAI> AI;  // the walker's brain; found under the walker when not set
    bool Once = false;              // a hit is running
    int AnimationFrameCounter = 0;  // frames left of the hit

    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
};

}  // namespace fh
