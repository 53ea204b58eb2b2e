/*
 * Polls the agent's velocity each frame and passes only changes on to the animator.
 */
#include "world/AgentGait.h"

#include "platform/animation/Animator.h"
#include "platform/navigation/NavMeshAgent.h"

namespace fh {

void AgentGait::Update() {
    Animator* anim = animator.get();
    if (!anim) return;
    const NavMeshAgent* a = agent.get();
    const bool moving = a && a->isActiveAndEnabled() && a->velocity().sqrMagnitude() > kMovingSpeed * kMovingSpeed;
    // Until known_ is set the first result goes out, even when it is false.
    if (known_ && moving == moving_) return;
    moving_ = moving;
    known_ = true;
    anim->SetBool("Moving", moving);
}

}  // namespace fh
