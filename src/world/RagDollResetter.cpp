/*
 * Zeroes the part's local position and rotation on disable; its scale stays untouched.
 */
#include "world/RagDollResetter.h"

#include "platform/core/Transform.h"

namespace fh {

void RagDollResetter::OnDisable() {
    Transform* t = transform();
    if (!t) return;
    t->set_localPosition(Vector3::zero());
    t->set_localRotation(Quaternion::identity());
}

}  // namespace fh
