/*
 * Stores the Animator found on its object in the inherited anim.
 */
#include "world/WebThrow.h"

#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"

namespace fh {

void WebThrow::Start() { anim = GetComponent<Animator>(); }

}  // namespace fh
