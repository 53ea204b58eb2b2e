#pragma once
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace fh {

class Animator;
class NavMeshAgent;

// Tells the animator whether its navigation agent is on the move (bool
// "Moving"), so a character runs while it chases and stands while it waits.
// Sets the parameter only when it changes.
class AgentGait : public Behaviour {
public:
    static constexpr float kMovingSpeed = 0.3f;  // metres per second

    Ref<NavMeshAgent> agent;
    Ref<Animator> animator;

    void Update() override;

private:
    bool moving_ = false;
    bool known_ = false;
};

}  // namespace fh
