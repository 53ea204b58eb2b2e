#include "content/level/OpenWithAnimator.h"

#include "common/Placement.h"
#include "platform/animation/Animator.h"

namespace fh::content::level {

// After the frame's steps, so a box opened and closed in one frame never shows.
void OpenWithAnimator::LateUpdate() {
    Animator* a = animator.get();
    Place::Show(box, a && a->GetBool(parameter));
}

}  // namespace fh::content::level
