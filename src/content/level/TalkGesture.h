#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {
class Animator;
}

namespace fh::content::level {

// A figure's talking: while its animator is in "Talk", the arm waves and the
// head nods for a moment; then the animator goes back to "Idle".
class TalkGesture : public Behaviour {
public:
    static constexpr float kSeconds = 1.6f;

    Ref<Animator> animator;
    Ref<GameObject> arm, head;

    void LateUpdate() override;
};

}  // namespace fh::content::level
