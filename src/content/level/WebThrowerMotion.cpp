/*
 * Picks the animation state each frame from whether a throw is under way and how fast the mover
 * goes, with the throw taking precedence.
 */
#include "content/level/WebThrowerMotion.h"

#include "platform/animation/Animator.h"
#include "platform/physics/CharacterMover.h"
#include "world/WebThrowBase.h"

namespace fh::content::level {

void WebThrowerMotion::Update() {
    Animator* a = animator.get();
    if (!a) return;
    const WebThrowBase* thrower = web.get();
    const bool throwing = thrower && thrower->isActive;
    // Only the first frame of a throw starts the clip; playing it each frame would hold it at its
    // beginning.
    const bool started = throwing && !wasThrowing_;
    wasThrowing_ = throwing;
    if (started) {
        a->Play(kThrowState);
        return;
    }
    if (throwing && a->currentState() == kThrowState) return;
    const CharacterMover* walker = mover.get();
    Vector3 v = walker ? walker->velocity() : Vector3::zero();
    v.y = 0;
    const char* wanted = v.magnitude() >= kWalkingSpeed ? "Walk" : "Idle";
    // Asked for only on a change, so a running cycle is not restarted.
    if (a->currentState() != wanted) a->Play(wanted);
}

}  // namespace fh::content::level
