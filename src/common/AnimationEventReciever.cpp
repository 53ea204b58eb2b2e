/*
 * Enables a box collider a fixed delay after each showing, through a named operation that the
 * constructor registers, OnEnable schedules and OnDisable cancels.
 */
#include "common/AnimationEventReciever.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BoxCollider.h"

namespace fh {

namespace {
constexpr float kColliderDelay = 1.0f;
}  // namespace

AnimationEventReciever::AnimationEventReciever() { Operation("EnableCollider", [this] { EnableCollider(); }); }

void AnimationEventReciever::OnEnable() { Invoke("EnableCollider", kColliderDelay); }

// Each showing counts its own second, as the deactivators do.
void AnimationEventReciever::OnDisable() { CancelInvoke("EnableCollider"); }

void AnimationEventReciever::EnableCollider() {
    Debug::Log("Enable web Collider.....");
    auto* box = gameObject()->GetComponentInParent<BoxCollider>();
    if (!box) {
        Debug::LogWarning(HierarchyPath() + ": AnimationEventReciever finds no box collider on its object or above it");
        return;
    }
    // Nothing here turns the collider off again, so on a later showing it may already be on before
    // the delay ends.
    box->set_enabled(true);
}

}  // namespace fh
